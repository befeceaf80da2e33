#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/DeviceIdentity.h"

namespace app {

// A size in pixels, written WIDTHxHEIGHT on the command line ("1080x1920").
struct PixelSize {
    int width = 0;
    int height = 0;
};

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;      // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    double fixedFrameDuration = 1.0 / 60.0;
    std::filesystem::path contentDir = "content";
    std::string scene;                             // empty: the content's start scene
    std::optional<std::filesystem::path> dataDir;  // empty: the user's data folder
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> checkContentDir;
    std::optional<std::filesystem::path> scriptFile;  // an automation script to run
    platform::DevicePlatform platform = platform::DevicePlatform::Desktop;
    PixelSize screenSize{1080, 1920};  // the game's screen: the content's reference resolution
    PixelSize windowSize{540, 960};    // the window when it opens, in desktop points
    std::optional<std::filesystem::path> screenshotAtExit;  // the last frame as a PNG file
    bool stats = false;  // a line of drawing statistics when the run ends
};

// Parses argv. Returns the exit code to stop with (0 for --help) or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

// The game's persistent data folder: $XDG_DATA_HOME/dressup, else ~/.local/share/dressup.
std::filesystem::path DefaultDataFolder();

}  // namespace app
