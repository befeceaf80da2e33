#include "app/App.h"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Automation.h"
#include "app/ContentCheck.h"
#include "app/GameHost.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/FrameComposer.h"
#include "platform/render/PngWriter.h"
#include "platform/settings/SettingsStore.h"

namespace app {
namespace {

// The scene a content folder starts with when --scene does not say.
constexpr const char* kStartScene = "Loading";

bool ShouldStop(const AppOptions& options, const platform::World& world) {
    if (world.IsQuitRequested()) {
        return true;
    }
    const platform::FrameTime& t = world.Time();
    if (options.frames && t.frameCount >= uint64_t(*options.frames)) {
        return true;
    }
    if (options.seconds && t.gameTime >= *options.seconds) {
        return true;
    }
    // A headless run without limits stops on its own; a window plays until it is closed.
    return options.headless && !options.frames && !options.seconds && t.frameCount >= 600;
}

// With a script the run lasts as long as the script, unless --frames or --seconds cut it short.
std::optional<std::string> LimitReached(const AppOptions& options, const platform::World& world) {
    const platform::FrameTime& t = world.Time();
    if (options.frames && t.frameCount >= uint64_t(*options.frames)) {
        return fmt::format("the run reached its limit of {} frames", *options.frames);
    }
    if (options.seconds && t.gameTime >= *options.seconds) {
        return fmt::format("the run reached its limit of {} s", *options.seconds);
    }
    return std::nullopt;
}

// One line for --stats: what the frames cost in drawing.
void LogDrawStats(const platform::DrawStats& stats) {
    const double perFrame =
        stats.frames > 0 ? double(stats.allFramesPixels) / double(stats.frames) : 0.0;
    platform::Log::InfoF(
        "Drawing: {} pixels in {} frames, {:.0f} per frame; {} frames unchanged; last frame {} "
        "pixels",
        stats.allFramesPixels, stats.frames, perFrame, stats.unchangedFrames,
        stats.lastFramePixels);
}

// Writes `frame` to `file` as a PNG now (--screenshot-at-exit). Returns false, logged, when it
// cannot.
bool SaveFrame(const platform::FrameBuffer& frame, const std::filesystem::path& file) {
    std::string error;
    const platform::PixelImage image{frame.Width(), frame.Height(), frame.Bytes()};
    if (!platform::WritePngFile(file, image, &error)) {
        platform::Log::ErrorF("Cannot save the last frame: {}", error);
        return false;
    }
    platform::Log::InfoF("Saved the last frame to {}", file.string());
    return true;
}

}  // namespace

int RunApp(const AppOptions& options) {
    if (options.logFile && !platform::Log::OpenFile(options.logFile->string())) {
        platform::Log::ErrorF("Cannot open the log file {}", options.logFile->string());
        return 1;
    }
    // The log file is the run's; a later run in the same process (a test) opens its own.
    struct LogFileCloser {
        bool open;
        ~LogFileCloser() {
            if (open) {
                platform::Log::CloseFile();
            }
        }
    } logFileCloser{options.logFile.has_value()};
    if (options.checkContentDir) {
        return CheckContent(*options.checkContentDir, std::cout);
    }
    std::optional<AutomationScript> script;
    if (!LoadScriptOfRun(options.scriptFile, script)) {
        return 1;
    }
    HostOptions hostOptions;
    hostOptions.contentDir = options.contentDir;
    hostOptions.dataDir = options.dataDir ? *options.dataDir : DefaultDataFolder();
    hostOptions.platform = options.platform;
    // Headless runs step time by a fixed frame duration so that they repeat exactly.
    hostOptions.clock = options.headless ? HostOptions::Clock::Fixed : HostOptions::Clock::System;
    hostOptions.frameDuration = options.fixedFrameDuration;
    hostOptions.presentation =
        options.headless ? HostOptions::Presentation::Headless : HostOptions::Presentation::Window;
    hostOptions.screenSize = options.screenSize;
    hostOptions.windowSize = options.windowSize;
    hostOptions.language = options.language;
    hostOptions.offline = options.offline;
    hostOptions.adBehaviour = options.adBehaviour;
    if (!options.adViewerChosen && !options.headless) {
        // In a window a person sits in front of the ads: they close them.
        hostOptions.adBehaviour.viewer = platform::AdViewer::Player;
    }
    std::unique_ptr<GameHost> host = GameHost::Create(hostOptions);
    if (!host) {
        return 1;
    }
    platform::World& world = host->World();
    platform::SettingsStore& settings = host->Settings();

    std::unique_ptr<AutomationRunner> automation;
    if (script) {
        // Made before the scene loads, so that expect-log sees the lines of its creation.
        automation = std::make_unique<AutomationRunner>(
            std::move(*script),
            AutomationTarget{
                world, host->Script(), {&host->Content().Index(), &host->Resources()}});
    }

    if (automation) {
        automation->ApplySettingsBeforeTheScene();
    }
    std::string scene = options.scene.empty() ? kStartScene : options.scene;
    if (!world.LoadSceneNow(scene)) {
        // The loader's line names the scene and says why.
        platform::Log::Error("Cannot start: the first scene could not be loaded");
        return 1;
    }
    if (automation) {
        while (automation->Advance() == AutomationRunner::Status::Running) {
            world.Step();
            if (world.IsQuitRequested()) {
                automation->StoppedEarly("the game quit");
            } else if (std::optional<std::string> limit = LimitReached(options, world)) {
                automation->StoppedEarly(*limit);
            }
        }
    } else {
        while (!ShouldStop(options, world)) {
            world.Step();
        }
    }
    platform::Log::InfoF("Stopped after {} frames ({:.2f} s of game time)", world.Time().frameCount,
                         world.Time().gameTime);
    if (options.stats) {
        LogDrawStats(host->Composer()->Renderer().GetDrawStats());
    }
    if (settings.IsDirty() && !settings.Flush()) {
        return 1;
    }
    if (options.screenshotAtExit &&
        !SaveFrame(host->Composer()->Frame(), *options.screenshotAtExit)) {
        return 1;
    }
    if (automation && automation->GetStatus() == AutomationRunner::Status::Failed) {
        return 1;
    }
    return 0;
}

}  // namespace app
