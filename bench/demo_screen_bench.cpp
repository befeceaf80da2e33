// The bundled demo's dress-up screen at 1080 x 1920, headless, built the way the app builds it:
// its steady frame on the doll selection, with a doll on a tab that keeps the scene's framing,
// and framing the face; on one thread and on four. Run from the release build; the figures to
// compare are the medians.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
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

// A fresh data folder for one rig, removed with it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "demo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The demo game as `dressup --headless` runs it, on the dress-up scene.
class DemoRig {
public:
    explicit DemoRig(int threads) {
        app::HostOptions options;
        options.contentDir = DemoContent();
        options.dataDir = data.Path();
        options.clock = app::HostOptions::Clock::Fixed;
        options.presentation = app::HostOptions::Presentation::Headless;
        options.renderThreads = threads;
        host = app::GameHost::Create(options);
        loaded = host && host->World().LoadSceneNow("GameDressUp");
    }

    // Plays `script` (automation commands) to its end; false when it fails.
    bool Play(const std::string& script) {
        app::AutomationRunner runner(app::ParseAutomationScript(script, "bench"),
                                     app::AutomationTarget{host->World(), host->Script(), {}});
        while (runner.Advance() == app::AutomationRunner::Status::Running) {
            host->World().Step();
        }
        return runner.GetStatus() != app::AutomationRunner::Status::Failed;
    }
    World& world() { return host->World(); }
    FrameRenderer& Renderer() { return host->Composer()->Renderer(); }

    TempFolder data;
    std::unique_ptr<app::GameHost> host;
    bool loaded = false;
};

// What each case plays before its frames are timed: the selection as the scene starts, a doll
// on the dresses tab (the scene's own framing), a doll on the eyes tab (the face framed).
const char* const kSetUp[] = {
    "wait-frames 3\n",
    "wait-frames 2\npress DollCard1\nwait-seconds 1\npress BtnItemGroup4\nwait-seconds 2\n",
    "wait-frames 2\npress DollCard1\nwait-seconds 1\npress BtnItemGroup2\nwait-seconds 2\n",
};

// A frame of the screen drawn whole (as when the camera glides): logic and drawing.
void BM_DemoScreenFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    DemoRig rig(int(state.range(1)));
    if (!rig.loaded || !rig.Play(kSetUp[state.range(0)])) {
        state.SkipWithError("the demo screen did not reach the case's state");
        return;
    }
    for (auto _ : state) {
        rig.Renderer().RedrawWholeNextFrame();
        rig.world().Step();
    }
    benchmark::DoNotOptimize(rig.host->Composer()->Frame().Data());
    // The memory the renderer's scaled copies (of smooth pictures drawn the same way frame
    // after frame) hold after the timed frames, in megabytes, and how many there are.
    state.counters["copiesMB"] = double(rig.Renderer().ScaledCopies().Bytes()) / (1 << 20);
    state.counters["copies"] = double(rig.Renderer().ScaledCopies().CopyCount());
}
BENCHMARK(BM_DemoScreenFrame)
    ->ArgNames({"case", "threads"})
    ->ArgsProduct({{0, 1, 2}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A steady frame of the screen with nothing moving: logic, and drawing only what changed (here
// nothing). The counter is the pixels drawn per frame.
void BM_DemoScreenStillFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    DemoRig rig(int(state.range(1)));
    if (!rig.loaded || !rig.Play(kSetUp[state.range(0)])) {
        state.SkipWithError("the demo screen did not reach the case's state");
        return;
    }
    const DrawStats before = rig.Renderer().GetDrawStats();
    for (auto _ : state) {
        rig.world().Step();
    }
    const DrawStats after = rig.Renderer().GetDrawStats();
    state.counters["pixelsPerFrame"] = double(after.allFramesPixels - before.allFramesPixels) /
                                       double(std::max<uint64_t>(1, after.frames - before.frames));
}
BENCHMARK(BM_DemoScreenStillFrame)
    ->ArgNames({"case", "threads"})
    ->ArgsProduct({{0, 1, 2}, {1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A press on an item button, which puts the item on or takes it off again: two frames (the
// finger down, then up), their logic, and drawing what they changed. The counter is the pixels
// drawn per frame.
void BM_DemoScreenEquipPress(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    DemoRig rig(int(state.range(0)));
    if (!rig.loaded || !rig.Play(kSetUp[1])) {
        state.SkipWithError("the demo screen did not reach the case's state");
        return;
    }
    const DrawStats before = rig.Renderer().GetDrawStats();
    for (auto _ : state) {
        if (!rig.Play("press BtnItem2\n")) {
            state.SkipWithError("the press failed");
            break;
        }
    }
    const DrawStats after = rig.Renderer().GetDrawStats();
    state.counters["pixelsPerFrame"] = double(after.allFramesPixels - before.allFramesPixels) /
                                       double(std::max<uint64_t>(1, after.frames - before.frames));
}
BENCHMARK(BM_DemoScreenEquipPress)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
