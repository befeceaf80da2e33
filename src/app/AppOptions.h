#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/AdNetworkBehaviour.h"
#include "platform/services/DeviceIdentity.h"

namespace app {

// A size in pixels, written WIDTHxHEIGHT on the command line ("1080x1920").
struct PixelSize {
    int width = 0;
    int height = 0;
};

// The ranges the command line accepts: a run that would never end, or would take more frames
// than anyone waits for, is refused at once.
inline constexpr int kMaximumFrames = 100'000'000;
inline constexpr double kMaximumSeconds = 1'000'000.0;
inline constexpr double kShortestFixedFrame = 0.0001;
inline constexpr double kLongestFixedFrame = 10.0;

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
    std::string language;  // "fr", "de"...; empty: the environment's language
    bool stats = false;    // a line of drawing statistics when the run ends
    // A window run that reaches no network: web fetches end at once, with what a script's
    // web-answer gives, as in headless runs (which are always offline).
    bool offline = false;

    // The simulated ad network (--ad NAME=VALUE). Unless a viewer is chosen, a window's
    // full-screen ads wait for the player's close button and a headless run's are watched to
    // the end.
    platform::AdNetworkBehaviour adBehaviour;
    bool adViewerChosen = false;
};

// Parses argv. Returns the exit code to stop with (0 for --help) or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

// The game's persistent data folder: $XDG_DATA_HOME/dressup, else ~/.local/share/dressup.
std::filesystem::path DefaultDataFolder();

}  // namespace app
