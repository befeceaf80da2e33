#pragma once

// A fresh folder of a test's own under the system's temporary folder, removed with everything
// in it when the object goes. Every suite passes its own name prefix, so that a folder left
// behind by a crashed run says which suite made it.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

// The bytes of `file`, or nothing when it cannot be read (a log a run never wrote reads as
// empty, and the test's own checks then say what is missing).
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes `text` to `file` as it is, replacing what was there and creating its folders; throws
// when the file cannot be written, so that a test never goes on with content it did not get.
inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

class TempFolder {
public:
    // mkdtemp picks a name no other test (or parallel run) has, and makes the folder readable
    // by its owner only.
    explicit TempFolder(std::string_view prefix = "dressup-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        // Some tests take rights away from folders in here to see what the game does then;
        // without them back, nothing below such a folder could be removed.
        GiveRightsBack(path_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes a file at `name` below the folder (see WriteFile) and returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view text) const {
        std::filesystem::path file = path_ / name;
        WriteFile(file, text);
        return file;
    }

private:
    static void GiveRightsBack(const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // Stepped by hand: a destructor must not throw, and the range-for step can.
        std::error_code listing;
        for (std::filesystem::directory_iterator entry(folder, listing), end;
             !listing && entry != end; entry.increment(listing)) {
            if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
                GiveRightsBack(entry->path());
            }
        }
    }

    std::filesystem::path path_;
};

}  // namespace testsupport
