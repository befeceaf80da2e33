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
#include "platform/services/DeviceIdentity.h"
#include "platform/settings/SettingsStore.h"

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
        std::string problem;
        settings = SettingsStore::Open(data.Path(), &problem);
        world.SetService<PixelDecodeQueue>(&decodePool);
        world.SetSettings(settings.get());
        world.GetScreen().SetSize(1080, 1920);
        app::RegisterAllClasses(classes);
        app::RegisterResourceLoaders(resources);
        app::UseTexturesDecodedOnFirstUse(resources);
        world.SetService(&resources);
        world.SetSceneLoader(content.SceneLoader());
        world.SetService(&identity);
        fonts = app::OpenGameFonts(DemoContent());
        backend = std::make_unique<HeadlessBackend>(world, input, fonts.get(), data.Path(),
                                                    FrameRenderer::Options{threads});
        loaded = world.LoadSceneNow("GameDressUp");
    }
    ~DemoRig() { backend.reset(); }

    // Plays `script` (automation commands) to its end; false when it fails.
    bool Play(const std::string& script) {
        app::AutomationRunner runner(app::ParseAutomationScript(script, "bench"),
                                     app::AutomationTarget{world, scriptedInput, {}});
        while (runner.Advance() == app::AutomationRunner::Status::Running) {
            world.Step();
        }
        return runner.GetStatus() != app::AutomationRunner::Status::Failed;
    }

    TempFolder data;
    std::unique_ptr<SettingsStore> settings;
    DeviceIdentity identity{DevicePlatform::Desktop};
    ScriptedInputSource scriptedInput;
    Input input{&scriptedInput};
    PixelDecodePool decodePool;
    World world{std::make_unique<FixedTimeSource>(1.0 / 60.0)};
    ClassRegistry classes;
    ResourceStore resources{world, DemoContent() / "Resources"};
    ContentLoader content{world, classes, resources, ContentFolder(DemoContent())};
    std::unique_ptr<SdlTtfTextRasterizer> fonts;
    std::unique_ptr<HeadlessBackend> backend;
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
        rig.backend->Drawing().Renderer().RedrawWholeNextFrame();
        rig.world.Step();
    }
    benchmark::DoNotOptimize(rig.backend->LastFrame().Data());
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
    const DrawStats before = rig.backend->Drawing().Renderer().GetDrawStats();
    for (auto _ : state) {
        rig.world.Step();
    }
    const DrawStats after = rig.backend->Drawing().Renderer().GetDrawStats();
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
    const DrawStats before = rig.backend->Drawing().Renderer().GetDrawStats();
    for (auto _ : state) {
        if (!rig.Play("press BtnItem2\n")) {
            state.SkipWithError("the press failed");
            break;
        }
    }
    const DrawStats after = rig.backend->Drawing().Renderer().GetDrawStats();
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
