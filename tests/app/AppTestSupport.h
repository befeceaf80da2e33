/*
 * Gives the app tests their files: the fixed test content, a private folder that lives as long as
 * its object, and readers for what a run wrote.
 */
#pragma once

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app::testing {

// The test content folders under tests/app/data.
inline std::filesystem::path TestData(const std::string& folder) {
    return std::filesystem::path(APP_TEST_DATA) / folder;
}

// A folder of its own for one test, removed with it.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps parallel test programs apart and the counter keeps folders within
        // one program apart. Process ids come round again, so leftovers under the same name are
        // removed first.
        static std::atomic<int> counter{0};
        path_ =
            std::filesystem::temp_directory_path() /
            ("dressup-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The folder part of the name must exist already. The stream is a temporary, so the text is
    // flushed and the file closed before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string, which ReadJson then fails to parse with an
// exception.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadText(file));
}

}  // namespace app::testing
