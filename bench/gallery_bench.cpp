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
        options.clock = app::HostOptions::Clock::Fixed;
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
        host_->Clock().Set({2024, 3, 5, 7, 8, 9});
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
    void RemovePicture() {
        std::error_code ignored;
        fs::remove(Picture(), ignored);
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
BENCHMARK(BM_DressUpFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The slowest frame of a save, from the press to the success popup: the press's frame pays
// for the copy of the picture; the others wait for the writer.
void BM_SlowestFrameOfASave(benchmark::State& state) {
    DressUpRun& run = Run();
    double frames = 0;
    for (auto _ : state) {
        run.RemovePicture();
        run.Screen().MakeScreenshotToGallery();
        double slowest = 0.0;
        int count = 0;
        while (!run.PopupShown() && count < 600) {
            slowest = std::max(slowest, run.TimedStep());
            ++count;
        }
        frames += count;
        state.SetIterationTime(slowest);
        state.PauseTiming();
        run.ClosePopup();
        run.Step(2);
        state.ResumeTiming();
    }
    state.counters["framesPerSave"] = benchmark::Counter(frames / double(state.iterations()));
}
BENCHMARK(BM_SlowestFrameOfASave)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the press to the picture complete on disk (the capture's frame, the copy, the encode
// and the write), frames running at the speed the machine draws them.
void BM_PressToCompleteFile(benchmark::State& state) {
    DressUpRun& run = Run();
    for (auto _ : state) {
        run.RemovePicture();
        const Clock::time_point start = Clock::now();
        run.Screen().MakeScreenshotToGallery();
        while (!platform::GalleryPlugin::IsCompletePng(run.Picture())) {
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
BENCHMARK(BM_PressToCompleteFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
