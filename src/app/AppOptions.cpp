#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace app {
namespace {

// "1080x1920" as a size; anything else (or a side outside 1 to 8192) is a usage error.
PixelSize ParseSize(const std::string& text) {
    PixelSize size;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &rest) != 3 ||
        (x != 'x' && x != 'X') || size.width < 1 || size.height < 1 || size.width > 8192 ||
        size.height > 8192) {
        throw CLI::ValidationError("a size is WIDTHxHEIGHT in pixels (\"1080x1920\"), not \"" +
                                   text + "\"");
    }
    return size;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"A dress-up game. Plays in a window, or headless for automation and tests."};
    cli.add_flag("--headless", options.headless, "Run without a display (offscreen)");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-dt", options.fixedFrameDuration,
                   "Frame duration in seconds for headless runs")
        ->check(CLI::PositiveNumber);
    cli.add_option("--content", options.contentDir, "Content folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", options.scene, "Scene to start with");
    cli.add_option("--data-dir", options.dataDir, "Persistent data folder (settings, pictures)");
    cli.add_option("--log", options.logFile, "Also write the log to this file");
    cli.add_option("--check-content", options.checkContentDir,
                   "Validate every scene and template of a content folder and exit");
    cli.add_option("--script", options.scriptFile,
                   "Run an automation script (see docs/automation.md); the run ends with it")
        ->check(CLI::ExistingFile);
    const std::map<std::string, platform::DevicePlatform> platforms{
        {"desktop", platform::DevicePlatform::Desktop},
        {"android", platform::DevicePlatform::Android},
        {"ios", platform::DevicePlatform::IOS}};
    cli.add_option("--platform", options.platform,
                   "The device the game believes it runs on: desktop, android or ios")
        ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
    cli.add_option_function<std::string>(
           "--screen",
           [&options](const std::string& text) { options.screenSize = ParseSize(text); },
           "The game's screen in pixels, WIDTHxHEIGHT (default 1080x1920)")
        ->type_name("WxH");
    cli.add_option_function<std::string>(
           "--window-size",
           [&options](const std::string& text) { options.windowSize = ParseSize(text); },
           "The window's size when it opens, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH");
    cli.add_option("--screenshot-at-exit", options.screenshotAtExit,
                   "Save the last frame drawn to this PNG file when the run ends");
    cli.add_flag("--stats", options.stats,
                 "When the run ends, log how many pixels were drawn per frame");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "dressup";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "dressup";
    }
    return std::filesystem::current_path() / ".dressup-data";
}

}  // namespace app
