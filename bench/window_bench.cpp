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

#include "app/AppOptions.h"
#include "app/Automation.h"
#include "app/AutomationScript.h"
#include "app/Classes.h"
#include "app/OnDemandTextures.h"
#include "app/ResourceLoaders.h"
#include "app/ScreenSupport.h"
#include "app/WindowRunner.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/PixelDecodePool.h"
#include "platform/settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

fs::path DemoContent() {
    return fs::path(DRESSUP_SOURCE_DIR) / "content";
}

void BM_WindowStillFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    std::string pattern = (fs::temp_directory_path() / "window-bench-XXXXXX").string();
    const fs::path data = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    {
        app::AppOptions options;
        std::unique_ptr<SdlWindow> window = app::WindowRunner::OpenWindow(options);
        if (!window) {
            state.SkipWithError("no display to open a window on");
            return;
        }
        std::string problem;
        std::unique_ptr<SettingsStore> settings = SettingsStore::Open(data, &problem);
        ScriptedInputSource script;
        Input input{&script};
        PixelDecodePool pool;
        World world{std::make_unique<SystemTimeSource>()};
        world.SetService<PixelDecodeQueue>(&pool);
        world.SetSettings(settings.get());
        world.GetScreen().SetSize(1080, 1920);
        ClassRegistry classes;
        app::RegisterAllClasses(classes);
        ResourceStore resources{world, DemoContent() / "Resources"};
        app::RegisterResourceLoaders(resources);
        app::UseTexturesDecodedOnFirstUse(resources);
        world.SetService(&resources);
        ContentLoader content{world, classes, resources, ContentFolder(DemoContent())};
        world.SetSceneLoader(content.SceneLoader());
        std::unique_ptr<SdlTtfTextRasterizer> fonts = app::OpenGameFonts(DemoContent());
        auto runner = std::make_unique<app::WindowRunner>(world, input, script, std::move(window),
                                                          fonts.get(), data);
        if (!world.LoadSceneNow("GameDressUp")) {
            state.SkipWithError("the scene did not load");
            return;
        }
        {
            app::AutomationRunner pick(
                app::ParseAutomationScript(
                    "wait-frames 2\npress DollCard1\nwait-seconds 1.5\npress BtnItemGroup4\n"
                    "wait-seconds 2\n",
                    "bench"),
                app::AutomationTarget{world, script, {}});
            while (pick.Advance() == app::AutomationRunner::Status::Running) {
                world.Step();
            }
        }
        for (auto _ : state) {
            world.Step();
        }
        const DrawStats stats = runner->Drawing().Renderer().GetDrawStats();
        state.counters["lastFramePixels"] = double(stats.lastFramePixels);
        runner.reset();
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
}
BENCHMARK(BM_WindowStillFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
