// Where the demo's start-up time goes: the whole process (libraries alone with --help, to the
// first dress-up frame, and ten frames more), and inside it the dress-up scene's content, its
// first frame with the pictures decoded ahead on other threads or when first drawn. Run from
// the release build; the figures to compare are the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Classes.h"
#include "app/OnDemandTextures.h"
#include "app/ResourceLoaders.h"
#include "app/ScreenSupport.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/PixelDecodePool.h"
#include "platform/settings/SettingsStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace platform;

fs::path DemoContent() {
    return fs::path(DRESSUP_SOURCE_DIR) / "content";
}

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "startup-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

// Runs the app with `arguments` to its exit; false when it fails.
bool RunApp(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), DRESSUP_APP);
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The whole process: `dressup --help` (loading its libraries and exiting), or a headless run
// of range(0) frames of the dress-up scene on a fresh data folder.
void BM_StartUpProcess(benchmark::State& state) {
    const int frames = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = FreshFolder();
        std::vector<std::string> arguments = {"--help"};
        if (frames > 0) {
            arguments = {"--headless",  "--content", DemoContent().string(), "--scene",
                         "GameDressUp", "--frames",  std::to_string(frames), "--data-dir",
                         data.string()};
        }
        state.ResumeTiming();
        const bool ran = RunApp(arguments);
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(data, ignored);
        if (!ran) {
            state.SkipWithError("the app failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpProcess)
    ->ArgName("frames")
    ->Arg(0)
    ->Arg(1)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game as the app builds it, up to loading a scene.
struct StartUpRig {
    explicit StartUpRig(bool decodeAhead) {
        std::string problem;
        settings = SettingsStore::Open(data, &problem);
        if (decodeAhead) {
            world.SetService<PixelDecodeQueue>(&pool);
        }
        world.SetSettings(settings.get());
        world.GetScreen().SetSize(1080, 1920);
        app::RegisterAllClasses(classes);
        app::RegisterResourceLoaders(resources);
        app::UseTexturesDecodedOnFirstUse(resources);
        world.SetService(&resources);
        world.SetSceneLoader(content.SceneLoader());
        fonts = app::OpenGameFonts(DemoContent());
        backend = std::make_unique<HeadlessBackend>(world, input, fonts.get(), data);
    }
    ~StartUpRig() {
        backend.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    fs::path data = FreshFolder();
    std::unique_ptr<SettingsStore> settings;
    ScriptedInputSource script;
    Input input{&script};
    PixelDecodePool pool;
    World world{std::make_unique<FixedTimeSource>(1.0 / 60.0)};
    ClassRegistry classes;
    ResourceStore resources{world, DemoContent() / "Resources"};
    ContentLoader content{world, classes, resources, ContentFolder(DemoContent())};
    std::unique_ptr<SdlTtfTextRasterizer> fonts;
    std::unique_ptr<HeadlessBackend> backend;
};

// Reading the dress-up scene and its templates, building and waking it (pictures are read
// only as far as their sizes).
void BM_StartUpLoadScene(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<StartUpRig>(false);
        state.ResumeTiming();
        const bool loaded = rig->world.LoadSceneNow("GameDressUp");
        state.PauseTiming();
        rig.reset();
        if (!loaded) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpLoadScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Loading the scene and its first frame: decoding the pictures it shows and drawing it, with the
// pictures decoded ahead on other threads while the scene loads (1) or each when first drawn
// (0). Less BM_StartUpLoadScene, this is what the first pictures and the first frame cost.
void BM_StartUpLoadSceneAndFirstFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<StartUpRig>(state.range(0) != 0);
        state.ResumeTiming();
        const bool loaded = rig->world.LoadSceneNow("GameDressUp");
        rig->world.Step();
        state.PauseTiming();
        rig.reset();
        if (!loaded) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpLoadSceneAndFirstFrame)
    ->ArgName("decodeAhead")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
