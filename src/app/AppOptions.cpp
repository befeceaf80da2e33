/*
 * Turns argv into an AppOptions with the CLI11 library. An option either writes straight to its
 * field or hands its text to a callback, which parses it with the helpers below and throws
 * CLI::ValidationError on a bad value. The throws surface from cli.parse, where one catch turns
 * them, the library's own errors and --help into an exit code. A field whose option is not given
 * keeps the value the caller's AppOptions had, so the defaults are those of the struct. The
 * default data folder comes from the environment, apart from the parsing.
 */
#include "app/AppOptions.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace app {
namespace {

// "1080x1920" as a size; anything else (or a side outside 1 to 8192) is a usage error.
PixelSize ParseSize(const std::string& text) {
    // The count of conversions does the checking: "1080x1920" gives three, "1080" gives one, and
    // "1080x1920px" gives four because rest picks up the "p". Only exactly three passes.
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

// How much of a bad value a message repeats: enough to recognise it, never a screenful.
constexpr size_t kQuotedValueLength = 40;

std::string Quoted(const std::string& text) {
    // A text of 40 characters is repeated whole; one of 41 shows its first 40, then "..." and "(41
    // characters)".
    if (text.size() <= kQuotedValueLength) {
        return "\"" + text + "\"";
    }
    return "\"" + text.substr(0, kQuotedValueLength) + "...\" (" + std::to_string(text.size()) +
           " characters)";
}

// A finite number within [lowest, highest], written as plain decimals; anything else (nan, inf,
// words, numbers out of range) is a usage error that states the range.
double ParseNumberIn(const char* option, const std::string& text, double lowest, double highest,
                     const char* what) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no leading space. It stops at the first character it
    // can't use, so "1.5s" leaves stop at the "s", short of end, and is refused; an empty text
    // sets error. "nan" parses without an error and compares false with both bounds, so the
    // isfinite test is what keeps it out.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < lowest ||
        value > highest) {
        throw CLI::ValidationError(fmt::format("{}: {} is not {} from {} to {}", option,
                                               Quoted(text), what, lowest, highest));
    }
    return value;
}

// The same contract for integers, both bounds included: "60.5" stops at the point and is refused,
// and digits too large for an int set error instead of wrapping.
int ParseWholeNumberIn(const char* option, const std::string& text, int lowest, int highest,
                       const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < lowest || value > highest) {
        throw CLI::ValidationError(fmt::format("{}: {} is not {} from {} to {}", option,
                                               Quoted(text), what, lowest, highest));
    }
    return value;
}

// "viewer=player" applied to the ad network's behaviour; a bad one is a usage error.
void ApplyAdOption(const std::string& setting, AppOptions& options) {
    // The split is at the first "=", so a value may itself contain one: "a=b=c" gives the name "a"
    // and the value "b=c".
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) {
        throw CLI::ValidationError("--ad", "expects NAME=VALUE, not \"" + setting + "\"");
    }
    const std::string name = setting.substr(0, equals);
    std::string problem =
        platform::ApplyAdSetting(options.adBehaviour, name, setting.substr(equals + 1));
    // ApplyAdSetting reports trouble as text; an empty text means the setting was taken.
    if (!problem.empty()) {
        throw CLI::ValidationError("--ad", problem);
    }
    // Once set, this stays set whatever --ad settings follow. It is reached only for an accepted
    // setting, and it tells a viewer the user chose from the default one.
    options.adViewerChosen = options.adViewerChosen || name == "viewer";
}

}  // namespace

// The fields are written while parsing goes on, so when an exit code comes back, options may
// already hold some of the values and should not be used for a run.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"A dress-up game. Plays in a window, or headless for automation and tests."};
    cli.add_flag("--headless", options.headless, "Run without a display (offscreen)");
    // Read as text and not as an int, so that the refusal comes from ParseWholeNumberIn and states
    // the accepted range.
    cli.add_option_function<std::string>(
           "--frames",
           [&options](const std::string& text) {
               options.frames = ParseWholeNumberIn("--frames", text, 1, kMaximumFrames,
                                                   "a whole number of frames");
           },
           fmt::format("Stop after N frames (1 to {})", kMaximumFrames))
        ->type_name("N");
    cli.add_option_function<std::string>(
           "--seconds",
           [&options](const std::string& text) {
               options.seconds =
                   ParseNumberIn("--seconds", text, 0.0, kMaximumSeconds, "a number of seconds");
           },
           fmt::format("Stop after S seconds of game time (0 to {})", kMaximumSeconds))
        ->type_name("S");
    // Zero is refused here, though --seconds accepts it: the shortest frame is
    // kShortestFixedFrame.
    cli.add_option_function<std::string>(
           "--fixed-dt",
           [&options](const std::string& text) {
               options.fixedFrameDuration =
                   ParseNumberIn("--fixed-dt", text, kShortestFixedFrame, kLongestFixedFrame,
                                 "a frame duration in seconds");
           },
           fmt::format("Frame duration in seconds for headless runs ({} to {}, default 1/60)",
                       kShortestFixedFrame, kLongestFixedFrame))
        ->type_name("D");
    // The check looks at a folder named on the command line; the default "content" is not tested
    // here.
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
    // The transformer replaces the name by its enum value before the field is written. Case does
    // not matter, so "iOS" and "ios" both select IOS, and a name that is not in the map is a usage
    // error.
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
    cli.add_option("--lang", options.language,
                   "The language of the game's texts (\"en\", \"fr\"...); default: the "
                   "environment's, else English");
    cli.add_option("--screenshot-at-exit", options.screenshotAtExit,
                   "Save the last frame drawn to this PNG file when the run ends");
    cli.add_flag("--stats", options.stats,
                 "When the run ends, log how many pixels were drawn per frame");
    cli.add_flag("--offline", options.offline,
                 "A window run fetches nothing from the network; a script answers its web "
                 "fetches (web-answer) as in headless runs, which are always offline");
    // A vector option would by default swallow several words after one --ad. With
    // allow_extra_args(false) each --ad takes one value, and the callback gets the values of all
    // of them together, applied in order: for a setting given twice, the later one is applied
    // last.
    cli.add_option_function<std::vector<std::string>>(
           "--ad",
           [&options](const std::vector<std::string>& settings) {
               for (const std::string& setting : settings) {
                   ApplyAdOption(setting, options);
               }
           },
           "A setting of the simulated ad network, NAME=VALUE; repeatable (settings: " +
               platform::AdSettingNames() + "; see docs/automation.md)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    // ValidationError derives from ParseError, so this also catches what the callbacks above
    // throw. CLI11 reports --help as a ParseError too; exit prints the help or the message and
    // returns the matching code.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/dressup; with neither variable, it is a folder below the current directory. Only the path
// is worked out: nothing is created here.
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
