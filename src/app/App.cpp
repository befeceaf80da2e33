#include "app/App.h"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Automation.h"
#include "app/Classes.h"
#include "app/ContentCheck.h"
#include "app/OnDemandTextures.h"
#include "app/ResourceLoaders.h"
#include "app/ScreenSupport.h"
#include "app/WindowRunner.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/PixelDecodePool.h"
#include "platform/services/DeviceIdentity.h"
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
    if (options.scriptFile) {
        script = LoadAutomationScript(*options.scriptFile);
        if (!script->IsValid()) {
            for (const std::string& error : script->errors) {
                platform::Log::Error(error);
            }
            return 1;
        }
    }
    // The window opens first, so that a run without a display stops at once with one line.
    std::unique_ptr<platform::SdlWindow> window;
    if (!options.headless) {
        window = WindowRunner::OpenWindow(options);
        if (!window) {
            return 1;
        }
    }

    std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataFolder();
    std::string problem;
    std::unique_ptr<platform::SettingsStore> settings =
        platform::SettingsStore::Open(dataDir, &problem);
    if (!settings) {
        platform::Log::Error(problem);
        return 1;
    }

    platform::DeviceIdentity identity(options.platform);
    // Headless runs read the player's input from a script.
    platform::ScriptedInputSource scriptedInput;
    platform::Input input(&scriptedInput);

    // Headless runs step time by a fixed frame duration so that they repeat exactly.
    std::unique_ptr<platform::TimeSource> clock;
    if (options.headless) {
        clock = std::make_unique<platform::FixedTimeSource>(options.fixedFrameDuration);
    } else {
        clock = std::make_unique<platform::SystemTimeSource>();
    }
    // Declared before the world so that it outlives the textures it decodes for.
    platform::PixelDecodePool decodePool;
    platform::World world(std::move(clock));
    world.SetService<platform::PixelDecodeQueue>(&decodePool);  // pictures decode as they wake
    world.SetSettings(settings.get());
    world.GetScreen().SetSize(options.screenSize.width, options.screenSize.height);

    platform::ClassRegistry classes;
    RegisterAllClasses(classes);
    platform::ResourceStore resources(world, options.contentDir / "Resources");
    RegisterResourceLoaders(resources);
    UseTexturesDecodedOnFirstUse(resources);  // a scene holds only the pictures it shows
    world.SetService(&resources);
    platform::ContentLoader content(world, classes, resources,
                                    platform::ContentFolder(options.contentDir));
    world.SetSceneLoader(content.SceneLoader());

    world.SetService(&identity);
    // Where frames are drawn and shown, input read and sound played: the window, or offscreen.
    std::unique_ptr<platform::SdlTtfTextRasterizer> fonts = OpenGameFonts(options.contentDir);
    std::unique_ptr<WindowRunner> windowRunner;
    std::unique_ptr<platform::HeadlessBackend> headless;
    if (window) {
        windowRunner = std::make_unique<WindowRunner>(world, input, scriptedInput,
                                                      std::move(window), fonts.get(), dataDir);
    } else {
        headless = std::make_unique<platform::HeadlessBackend>(world, input, fonts.get(), dataDir);
    }
    const platform::ScreenDrawing& drawing =
        windowRunner ? windowRunner->Drawing() : headless->Drawing();

    std::unique_ptr<AutomationRunner> automation;
    if (script) {
        // Made before the scene loads, so that expect-log sees the lines of its creation.
        automation = std::make_unique<AutomationRunner>(
            std::move(*script),
            AutomationTarget{world, scriptedInput, {&content.Index(), &resources}});
    }

    std::string scene = options.scene.empty() ? kStartScene : options.scene;
    if (!world.LoadSceneNow(scene)) {
        platform::Log::ErrorF("Cannot start: the scene \"{}\" could not be loaded", scene);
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
        LogDrawStats(drawing.Renderer().GetDrawStats());
    }
    if (settings->IsDirty() && !settings->Flush()) {
        return 1;
    }
    if (options.screenshotAtExit && !SaveFrame(drawing.Frame(), *options.screenshotAtExit)) {
        return 1;
    }
    if (automation && automation->GetStatus() == AutomationRunner::Status::Failed) {
        return 1;
    }
    return 0;
}

}  // namespace app
