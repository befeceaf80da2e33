/*
 * Gives the settings tests whole-file reads and writes, inode and link numbers, a folder snapshot
 * and a forked child process. A file that cannot be read throws, also from within the snapshot.
 * `RunInChild` sends the body's text back through a pipe, which the parent drains before it
 * collects the exit status.
 */
#include "SettingsTestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace platform::settings_test {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream out;
    // An empty file sets the fail bit of `out`, but str() still gives the empty string.
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::uint64_t InodeOf(const fs::path& path) {
    struct stat info {};
    // stat follows symbolic links, so a link gives the inode of its target.
    if (stat(path.c_str(), &info) != 0) {
        throw std::system_error(errno, std::generic_category(), "stat " + path.string());
    }
    return info.st_ino;
}

std::uint64_t LinkCountOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        throw std::system_error(errno, std::generic_category(), "stat " + path.string());
    }
    return info.st_nlink;
}

std::map<std::string, std::string> FolderSnapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so a link to a file passes the first test; the second
        // sends it to the placeholder.
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec)) {
            files[name] = ReadBytes(entry.path());
        } else {
            files[name] = "(not a regular file)";
        }
    }
    return files;
}

ChildResult RunInChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    pid_t pid = fork();
    if (pid < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid == 0) {
        close(pipeFds[0]);
        std::string output;
        try {
            output = body();
        } catch (const std::exception& e) {
            // The child still ends with code 0 after this, so the throw shows in the output text
            // alone.
            output = std::string("exception: ") + e.what();
        }
        std::string_view rest = output;
        while (!rest.empty()) {
            ssize_t n = write(pipeFds[1], rest.data(), rest.size());
            if (n <= 0) {
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        _exit(0);
    }
    // If the parent kept this end open, read would never report the end of the data.
    close(pipeFds[1]);
    ChildResult result;
    char buffer[4096];
    // Drained before waitpid, since a child whose output fills the pipe blocks in write until it
    // is read.
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that ends with _exit(3) gives exited true, exitCode 3, signal 0; one killed by
    // signal 9 gives false, -1, 9.
    result.exited = WIFEXITED(status);
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace platform::settings_test
