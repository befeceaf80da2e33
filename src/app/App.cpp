#include "app/App.h"

#include <memory>

#include "app/Classes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ImageLoaders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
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
    return !options.frames && !options.seconds && t.frameCount >= 600;
}

}  // namespace

int RunApp(const AppOptions& options) {
    if (options.logFile && !platform::Log::OpenFile(options.logFile->string())) {
        platform::Log::ErrorF("Cannot open the log file {}", options.logFile->string());
        return 1;
    }
    if (!options.headless) {
        platform::Log::Info(
            "This build has no window yet: running headless (pass --headless to say so)");
    }

    std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataFolder();
    std::string problem;
    std::unique_ptr<platform::SettingsStore> settings =
        platform::SettingsStore::Open(dataDir, &problem);
    if (!settings) {
        platform::Log::Error(problem);
        return 1;
    }

    platform::World world(std::make_unique<platform::FixedTimeSource>(options.fixedFrameDuration));
    world.SetSettings(settings.get());

    platform::ClassRegistry classes;
    RegisterAllClasses(classes);
    platform::ResourceStore resources(world, options.contentDir / "Resources");
    platform::RegisterImageLoaders(resources);
    world.SetService(&resources);
    platform::ContentLoader content(world, classes, resources,
                                    platform::ContentFolder(options.contentDir));
    world.SetSceneLoader(content.SceneLoader());

    std::string scene = options.scene.empty() ? kStartScene : options.scene;
    if (!world.LoadSceneNow(scene)) {
        platform::Log::ErrorF("Cannot start: the scene \"{}\" could not be loaded", scene);
        return 1;
    }
    while (!ShouldStop(options, world)) {
        world.Step();
    }
    platform::Log::InfoF("Stopped after {} frames ({:.2f} s of game time)", world.Time().frameCount,
                         world.Time().gameTime);
    if (settings->IsDirty() && !settings->Flush()) {
        return 1;
    }
    return 0;
}

}  // namespace app
