// The demo's dress-up screen in a window, standing still: what a frame costs the machine when
// nothing on screen changes (the window keeps its picture). Needs a display (under Xvfb, say);
// without one it reports an error. The CPU column is the whole process's CPU time a frame, the
// real time is the frame's length (60 frames a second), so their ratio is the share of one
// core the still screen takes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Automation.h"
#include "app/AutomationScript.h"
#include "app/GameHost.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/FrameComposer.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

fs::path DemoContent() {
    return fs::path(DRESSUP_SOURCE_DIR) / "content";
}

// The demo in a window on the real clock, with `data` as its data folder; offline, so that the
// more-games text is not fetched from the web.
app::HostOptions WindowOptions(const fs::path& data) {
    app::HostOptions options;
    options.contentDir = DemoContent();
    options.dataDir = data;
    options.clock = app::HostOptions::Clock::System;
    options.presentation = app::HostOptions::Presentation::Window;
    options.offline = true;
    options.desktopLibrary = DRESSUP_DESKTOP_LIBRARY;
    return options;
}

// Opens the demo in a window on `scene`, plays `setup` (an automation script), then steps the
// measured frames.
void MeasureWindowFrames(benchmark::State& state, const char* scene, const char* setup) {
    Log::SetStderrEnabled(false);
    std::string pattern = (fs::temp_directory_path() / "window-bench-XXXXXX").string();
    const fs::path data = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    {
        std::unique_ptr<app::GameHost> host = app::GameHost::Create(WindowOptions(data));
        if (!host) {
            state.SkipWithError("no display to open a window on");
            return;
        }
        platform::World& world = host->World();
        if (!world.LoadSceneNow(scene)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        {
            app::AutomationRunner run(app::ParseAutomationScript(setup, "bench"),
                                      app::AutomationTarget{world, host->Script(), {}});
            while (run.Advance() == app::AutomationRunner::Status::Running) {
                world.Step();
            }
        }
        for (auto _ : state) {
            world.Step();
        }
        const DrawStats stats = host->Composer()->Renderer().GetDrawStats();
        state.counters["lastFramePixels"] = double(stats.lastFramePixels);
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

void BM_WindowStillFrame(benchmark::State& state) {
    MeasureWindowFrames(state, "GameDressUp",
                        "wait-frames 2\npress DollCard1\nwait-seconds 1.5\npress BtnItemGroup4\n"
                        "wait-seconds 2\n");
}
BENCHMARK(BM_WindowStillFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The loading screen in a window: the bar fills, the flower turns and the rain falls in every
// frame. Each repetition starts the screen afresh, so that its six seconds are never over.
void BM_WindowLoadingFrame(benchmark::State& state) {
    MeasureWindowFrames(state, "Loading", "wait-frames 30\n");
}
BENCHMARK(BM_WindowLoadingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
