// Saving the outfit picture on the demo's dress-up screen (1080 x 1920, headless, the game's
// host): what a frame costs while a save runs, against a frame without one, and how long it
// takes from the press to a complete picture file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameHost.h"
#include "dressup/GameDressUp.h"
#include "gallery/ScreenshotManager.h"
#include "platform/core/World.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/GalleryPlugin.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path DemoContent() {
    return fs::path(DRESSUP_SOURCE_DIR) / "content";
}

// The demo's dress-up screen with a doll started, drawn offscreen.
class DressUpRun {
public:
    DressUpRun() : data_(fs::temp_directory_path() / "dressup-gallery-bench") {
        fs::remove_all(data_);
        app::HostOptions options;
        options.contentDir = DemoContent();
        options.dataDir = data_;
        // Game time as the machine's clock runs: the save's four-second timeout must mean four
        // seconds of the writer's time, as on a phone.
        options.clock = app::HostOptions::Clock::System;
        options.presentation = app::HostOptions::Presentation::Headless;
        host_ = app::GameHost::Create(options);
        if (!host_ || !host_->World().LoadSceneNow("GameDressUp")) {
            throw std::runtime_error("cannot start the demo's dress-up screen");
        }
        game::GameDressUp& screen = Screen();
        for (platform::GameObject* root : World().Templates()) {
            if (root->GetName() == "Doll1") {
                screen.StartGameWithDoll(platform::Ref<platform::GameObject>(root));
            }
        }
        Step(120);  // the camera settles, the pictures on screen are decoded
    }
    ~DressUpRun() {
        host_.reset();
        std::error_code ignored;
        fs::remove_all(data_, ignored);
    }

    platform::World& World() { return host_->World(); }
    game::GameDressUp& Screen() { return *game::GameDressUp::instance.Get(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            World().Step();
        }
    }
    // Seconds one frame takes.
    double TimedStep() {
        const Clock::time_point start = Clock::now();
        World().Step();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    fs::path Picture() const { return data_ / "20240305070809.png"; }
    // The save button, always at the same local time, so that every save writes Picture().
    void PressSave() {
        std::error_code ignored;
        fs::remove(Picture(), ignored);
        host_->Clock().Set({2024, 3, 5, 7, 8, 9});
        Screen().MakeScreenshotToGallery();
    }
    bool PopupShown() {
        platform::GameObject* popup = Screen().popupScreenshot.Get();
        return popup != nullptr && popup->IsActiveSelf();
    }
    void ClosePopup() { Screen().CloseScreenshotStatusPopup(); }

private:
    fs::path data_;
    std::unique_ptr<app::GameHost> host_;
};

DressUpRun& Run() {
    static DressUpRun run;
    return run;
}

// A frame of the dressed doll with nothing going on.
void BM_DressUpFrame(benchmark::State& state) {
    DressUpRun& run = Run();
    for (auto _ : state) {
        state.SetIterationTime(run.TimedStep());
    }
}
BENCHMARK(BM_DressUpFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A frame in which the interface disappears or comes back, without a save: the whole screen is
// drawn again, as in the frame of the press. The save's own cost is what a save's slowest
// frame takes beyond this.
void BM_FrameThatHidesOrShowsTheInterface(benchmark::State& state) {
    DressUpRun& run = Run();
    platform::GameObject* canvas = run.Screen().canvas.Get();
    for (auto _ : state) {
        canvas->SetActive(!canvas->IsActiveSelf());
        state.SetIterationTime(run.TimedStep());
    }
    canvas->SetActive(true);
    run.Step();
}
BENCHMARK(BM_FrameThatHidesOrShowsTheInterface)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The slowest frame of a save, from the press to the success popup: the press's frame pays
// for the copy of the picture; the others wait for the writer.
void BM_SlowestFrameOfASave(benchmark::State& state) {
    DressUpRun& run = Run();
    double frames = 0;
    double saved = 0;
    for (auto _ : state) {
        run.PressSave();
        double slowest = 0.0;
        int count = 0;
        while (!run.PopupShown()) {
            slowest = std::max(slowest, run.TimedStep());
            ++count;
        }
        saved += run.Screen().GetScreenshotMessageTerm() == "ScreenSuccessed" ? 1 : 0;
        frames += count;
        state.SetIterationTime(slowest);
        state.PauseTiming();
        run.ClosePopup();
        run.Step(2);
        state.ResumeTiming();
    }
    state.counters["framesPerSave"] = benchmark::Counter(frames / double(state.iterations()));
    // Every save must have been confirmed, not timed out.
    state.counters["savedShare"] = benchmark::Counter(saved / double(state.iterations()));
}
BENCHMARK(BM_SlowestFrameOfASave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From the press to the picture complete on disk (the capture's frame, the copy, the encode
// and the write), frames running at the speed the machine draws them.
void BM_PressToCompleteFile(benchmark::State& state) {
    DressUpRun& run = Run();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        run.PressSave();
        for (int frame = 0; !platform::GalleryPlugin::IsCompletePng(run.Picture()); ++frame) {
            if (frame == 10000) {
                state.SkipWithError("the picture never appeared");
                return;
            }
            run.Step();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        while (!run.PopupShown()) {
            run.Step();
        }
        run.ClosePopup();
        run.Step(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressToCompleteFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
