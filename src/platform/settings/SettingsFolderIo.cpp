/*
 * Reads, writes, compares and removes single files by name in a folder the caller already holds
 * open. Reading sorts a file into a status, checked once before and once after its bytes arrive;
 * writing loops until the bytes are out, then syncs. Their failures come back as errno values,
 * which ErrnoText turns into words. No state is kept between calls, and the folder descriptor
 * stays the caller's to close.
 */
#include "platform/settings/SettingsFolderIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform::settings_io {

ReadResult ReadBounded(int folderFd, const char* name, std::size_t limit) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.errorNumber = errno;
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result.errorNumber = errno;
        result.status = ReadStatus::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::NotRegular;
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        result.status = ReadStatus::TooLarge;
    } else {
        result.status = ReadStatus::Ok;
        // One byte past the limit tells a file that grew since fstat from one that fits.
        result.text.resize(limit + 1);
        std::size_t filled = 0;
        while (filled < result.text.size()) {
            const ssize_t n = read(fd, result.text.data() + filled, result.text.size() - filled);
            // A signal that interrupts the read before it delivered a byte is no failure, so the
            // same read is tried again.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                result.errorNumber = errno;
                result.status = ReadStatus::Failed;
                break;
            }
            if (n == 0) {
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        result.text.resize(filled);
        // With a limit of 10 the buffer holds 11 bytes: a file of 10 bytes is Ok, and an 11th byte
        // makes it TooLarge.
        if (result.status == ReadStatus::Ok && filled > limit) {
            result.status = ReadStatus::TooLarge;
        }
        // A partly read file gives its status but no text, so a caller cannot mistake the
        // beginning for the whole.
        if (result.status != ReadStatus::Ok) {
            result.text.clear();
        }
    }
    close(fd);
    return result;
}

int WriteSynced(int folderFd, const char* name, std::string_view bytes) {
    const int fd =
        openat(folderFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    // When the open fails, whatever has that name is left as it is; removal below is for a file
    // that was opened and truncated here.
    if (fd < 0) {
        return errno;
    }
    int errorNumber = 0;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            errorNumber = errno;
            break;
        }
        // write may take fewer bytes than it was given, so the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (errorNumber == 0 && fsync(fd) != 0) {
        errorNumber = errno;
    }
    // close runs even after a failure, so the descriptor does not leak, and its own error counts
    // only when no earlier step failed.
    if (close(fd) != 0 && errorNumber == 0) {
        errorNumber = errno;
    }
    if (errorNumber != 0) {
        RemoveIfPresent(folderFd, name);
    }
    return errorNumber;
}

// An inode number is unique only within its device, so both must match. Symbolic links are
// followed, and a name that cannot be looked up gives false.
bool SameFile(int folderFd, const char* a, const char* b) {
    struct stat first {};
    struct stat second {};
    return fstatat(folderFd, a, &first, 0) == 0 && fstatat(folderFd, b, &second, 0) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void RemoveIfPresent(int folderFd, const char* name) {
    (void)unlinkat(folderFd, name, 0);
}

std::string ErrnoText(int errorNumber) {
    return std::generic_category().message(errorNumber);
}

}  // namespace platform::settings_io
