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

#include "app/GameHost.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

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

// The game as the app builds it (the host), up to loading a scene.
struct StartUpRig {
    StartUpRig() {
        app::HostOptions options;
        options.contentDir = DemoContent();
        options.dataDir = data;
        options.clock = app::HostOptions::Clock::Fixed;
        options.presentation = app::HostOptions::Presentation::Headless;
        host = app::GameHost::Create(options);
    }
    ~StartUpRig() {
        host.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    bool Load() { return host && host->World().LoadSceneNow("GameDressUp"); }

    fs::path data = FreshFolder();
    std::unique_ptr<app::GameHost> host;
};

// Building the host: the settings store, the class registry, the services, the fonts, the
// renderer's and the decoders' threads.
void BM_StartUpHost(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        auto rig = std::make_unique<StartUpRig>();
        state.PauseTiming();
        const bool built = rig->host != nullptr;
        rig.reset();
        if (!built) {
            state.SkipWithError("the host was not built");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpHost)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Times, in a fresh host each time, the loading of the dress-up scene and, with
// `firstFrame`, its first frame; the host's making and its teardown are left out.
void TimeSceneLoad(benchmark::State& state, bool firstFrame) {
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<StartUpRig>();
        state.ResumeTiming();
        const bool loaded = rig->Load();
        if (loaded && firstFrame) {
            rig->host->World().Step();
        }
        state.PauseTiming();
        rig.reset();
        if (!loaded) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.ResumeTiming();
    }
}

// Reading the dress-up scene and its templates, building and waking it (pictures are read
// only as far as their sizes, and start decoding on other threads as their graphics wake).
void BM_StartUpLoadScene(benchmark::State& state) {
    TimeSceneLoad(state, false);
}
BENCHMARK(BM_StartUpLoadScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Loading the scene and drawing its first frame, the pictures it shows decoded on the way.
// Less BM_StartUpLoadScene, this is what the first pictures and the first frame cost.
void BM_StartUpLoadSceneAndFirstFrame(benchmark::State& state) {
    TimeSceneLoad(state, true);
}
BENCHMARK(BM_StartUpLoadSceneAndFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The end of a run: the world and the host going after the first frame (threads joined,
// settings written).
void BM_StartUpTeardown(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<StartUpRig>();
        const bool loaded = rig->Load();
        if (loaded) {
            rig->host->World().Step();
        }
        state.ResumeTiming();
        rig.reset();
        if (!loaded) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
}
BENCHMARK(BM_StartUpTeardown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
