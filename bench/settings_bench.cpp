#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "settings-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A store about the size the game keeps: a few dozen audio, display and wardrobe settings.
std::unique_ptr<platform::SettingsStore> OpenTypicalStore(const fs::path& folder) {
    std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::Open(folder, nullptr);
    if (store != nullptr) {
        for (int i = 0; i < 40; ++i) {
            store->SetInt("wardrobe.slot." + std::to_string(i), i);
        }
        store->SetInt("audio.music", 80);
        store->Flush();
    }
    return store;
}

// What a settings screen costs when the player moves a slider and the change is saved: one
// changed value, then a full atomic replace of the file with its fsyncs.
void BM_SetIntAndFlush(benchmark::State& state) {
    BenchFolder folder;
    std::unique_ptr<platform::SettingsStore> store = OpenTypicalStore(folder.Path());
    if (store == nullptr) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    int volume = 0;
    for (auto _ : state) {
        store->SetInt("audio.music", ++volume);
        if (!store->Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
}
BENCHMARK(BM_SetIntAndFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Changes one setting in every frame, like a volume slider being dragged.
class VolumeSlider : public platform::Component {
public:
    int volume = 0;
    void Update() override { GetWorld().Settings().SetInt("audio.music", ++volume); }
    static void Reflect(platform::ClassBuilder<VolumeSlider>& c) {
        c.Name("VolumeSlider").Base<platform::Component>();
    }
};

// What a frame in which a setting changes costs the main thread: the frame loop, the change and
// the end-of-frame save, measured as the game runs it (world.Step()).
void BM_SettingsChangeFrame(benchmark::State& state) {
    BenchFolder folder;
    std::unique_ptr<platform::SettingsStore> store = OpenTypicalStore(folder.Path());
    if (store == nullptr) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    {
        platform::World world(std::make_unique<platform::FixedTimeSource>(1.0 / 60.0));
        world.SetSettings(store.get());
        world.CreateObject("Slider").AddComponent<VolumeSlider>();
        world.Step();  // Start
        for (auto _ : state) {
            world.Step();
        }
    }
    // The last change must reach the disk before the next repetition's folder is made.
    if (!store->Flush()) {
        state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_SettingsChangeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The per-frame path: reading a setting must stay a map lookup without allocation.
void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    std::unique_ptr<platform::SettingsStore> store = OpenTypicalStore(folder.Path());
    if (store == nullptr) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt("wardrobe.slot.17", 0));
    }
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
