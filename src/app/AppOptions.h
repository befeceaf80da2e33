#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/DeviceIdentity.h"

namespace app {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;      // headless: stop after this many frames
    std::optional<double> seconds;  // headless: stop after this much game time
    double fixedFrameDuration = 1.0 / 60.0;
    std::filesystem::path contentDir = "content";
    std::string scene;                             // empty: the content's start scene
    std::optional<std::filesystem::path> dataDir;  // empty: the user's data folder
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> checkContentDir;
    std::optional<std::filesystem::path> scriptFile;  // an automation script to run
    platform::DevicePlatform platform = platform::DevicePlatform::Desktop;
};

// Parses argv. Returns the exit code to stop with (0 for --help) or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

// The game's persistent data folder: $XDG_DATA_HOME/dressup, else ~/.local/share/dressup.
std::filesystem::path DefaultDataFolder();

}  // namespace app
