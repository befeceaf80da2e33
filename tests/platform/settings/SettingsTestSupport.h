#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "TempFolder.h"

namespace platform::settings_test {

// The shared temporary folder, under this suite's name.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("settings-test") {}
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::uint64_t InodeOf(const std::filesystem::path& path);
std::uint64_t LinkCountOf(const std::filesystem::path& path);

struct ChildResult {
    bool exited = false;  // false when killed by a signal
    int exitCode = -1;
    int signal = 0;      // the signal that killed it
    std::string output;  // what the body returned
};

// Every file of a folder (not below it) with its bytes, to show that nothing was changed.
std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder);

// Runs `body` in a forked child that then ends with _exit(0), so nothing of the test framework
// runs twice. The body can also end the child itself with _exit.
ChildResult RunInChild(const std::function<std::string()>& body);

}  // namespace platform::settings_test
