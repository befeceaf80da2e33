// Texture memory: copying the kept picture (UnCash), what a release of unused assets adds to
// the frame that asks for it and to the frame that runs it, and the peak memory of the demo as
// every background is shown three times. Run from the release build.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "dressup/GameDressUp.h"
#include "platform/base/Log.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "textures/CacheInTexture.h"
#include "textures/DynamicUnloader.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

fs::path DemoContent() {
    return fs::path(DRESSUP_SOURCE_DIR) / "content";
}

// The peak resident memory of the process so far, in MiB (VmHWM).
double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// Pixel memory of the textures alive in the world, in MiB.
double TexturePixelsMiB(const World& world) {
    size_t bytes = 0;
    for (Asset* asset : world.Assets()) {
        if (auto* texture = dynamic_cast<Texture*>(asset);
            texture && texture->HasPixelsInMemory()) {
            bytes += texture->GetPixels().size();
        }
    }
    return double(bytes) / (1024.0 * 1024.0);
}

// Calls `action` in its Update when armed, once: a request made inside a frame, as the
// unloader makes it.
class Requester : public Component {
public:
    std::function<void()> action;
    void Update() override {
        if (action) {
            std::function<void()> run = std::move(action);
            action = nullptr;
            run();
        }
    }
    static void Reflect(ClassBuilder<Requester>& c) { c.Name("Requester").Base<Component>(); }
};

// The demo as the app runs it headless: the dress-up scene with the first doll dressed.
struct DemoGame {
    LogCapture quiet;  // first, so that it hears the host being built
    fs::path dataDir;
    std::unique_ptr<app::GameHost> host;

    DemoGame() {
        std::string pattern = (fs::temp_directory_path() / "textures-bench-XXXXXX").string();
        dataDir = mkdtemp(pattern.data());
        app::HostOptions options;
        options.contentDir = DemoContent();
        options.dataDir = dataDir;
        options.clock = app::HostOptions::Clock::Fixed;
        options.presentation = app::HostOptions::Presentation::Headless;
        host = app::GameHost::Create(options);
    }
    ~DemoGame() {
        host.reset();
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }
    World& GetWorld() { return host->World(); }
    ResourceStore& Resources() { return host->Resources(); }

    bool StartDressing() {
        if (!host || !GetWorld().LoadSceneNow("GameDressUp")) {
            return Failed("the dress-up scene did not load");
        }
        Step(2);
        GameObject* card = GetWorld().Find("DollCard1");
        if (card == nullptr || card->GetComponent<Button>() == nullptr) {
            return Failed("there is no doll card to press");
        }
        card->GetComponent<Button>()->Press();
        Step(60);
        if (!game::GameDressUp::instance || !game::GameDressUp::instance->doll) {
            return Failed("no doll was started");
        }
        return true;
    }
    // Says why on stderr, with the errors the run logged.
    bool Failed(const char* why) {
        fprintf(stderr, "%s\n", why);
        for (const std::string& line : quiet.Errors()) {
            fprintf(stderr, "  %s\n", line.c_str());
        }
        return false;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            GetWorld().Step();
        }
    }
    // The items of the tab named "Group<name>".
    std::vector<Ref<game::EquippableItem>> Tab(const std::string& name) {
        GameObject* group = GetWorld().Find("Group" + name);
        auto* items = group ? group->GetComponent<game::EquippableItemGroup>() : nullptr;
        return items ? items->items : std::vector<Ref<game::EquippableItem>>{};
    }
};

// A 1024 x 512 picture kept by Cash, copied by an uncash instance.
void BM_UnCash1024x512(benchmark::State& state) {
    LogCapture quiet;
    World world;
    FrameRenderer renderer(world, nullptr, FrameRenderer::Options{1});
    world.SetService<SceneRenderer>(&renderer);
    GameObject& cameraObject = world.CreateObject("LookCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& target = world.CreateAsset<RenderTexture>("look");
    target.width = 1024;
    target.height = 512;
    camera.targetTexture = Ref<RenderTexture>(&target);
    cameraObject.AddComponent<game::CacheInTexture>().Cash();
    auto& shower = world.CreateObject("Card").AddComponent<game::CacheInTexture>();
    shower.mode = game::Mode::uncash;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shower.UnCash());
        state.PauseTiming();
        // The copy and its sprite are the two newest assets; free them for the next round.
        std::vector<Asset*> assets = world.Assets();
        world.Destroy(*assets[assets.size() - 1]);
        world.Destroy(*assets[assets.size() - 2]);
        world.Step();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 512 * 4);
}
BENCHMARK(BM_UnCash1024x512)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Whole frames of the dressed demo (drawing included): a plain one, the one in which a release
// of unused assets is asked for, and the next one, which runs the release. Before each measured
// frame an unused background is loaded and decoded, so that every release frees a 540 x 960
// picture and its sprite.
enum class FrameKind { Plain, Requesting, Releasing };

void BM_DemoFrame(benchmark::State& state, FrameKind kind) {
    DemoGame game;
    if (!game.StartDressing()) {
        state.SkipWithError("the demo did not start dressing");
        return;
    }
    auto& requester = game.GetWorld().CreateObject("Requester").AddComponent<Requester>();
    game.Step();
    const std::vector<std::string> spare = {"Sprites/Items/Backgrounds/bg_05",
                                            "Sprites/Items/Backgrounds/bg_06"};
    size_t round = 0;
    size_t released = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Sprite> unused = game.Resources().Load<Sprite>(spare[round++ % spare.size()]);
        benchmark::DoNotOptimize(unused->texture->GetPixels().data());
        auto request = [&] { game.Resources().UnloadUnusedAssetsInBackground(); };
        if (kind == FrameKind::Releasing) {
            requester.action = request;
            game.Step();
        } else if (kind == FrameKind::Requesting) {
            requester.action = request;
        }
        state.ResumeTiming();

        game.Step();

        state.PauseTiming();
        if (kind == FrameKind::Requesting) {
            game.Step();  // the release, not measured here
        }
        released += unused ? 0 : 1;
        if (kind == FrameKind::Plain) {
            game.Resources().UnloadUnusedAssets();
        }
        state.ResumeTiming();
    }
    state.counters["releasedPictures"] = double(released);
}
BENCHMARK_CAPTURE(BM_DemoFrame, Plain, FrameKind::Plain)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_DemoFrame, RequestingARelease, FrameKind::Requesting)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_DemoFrame, RunningTheRelease, FrameKind::Releasing)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The release itself, without a frame around it: marking what the dressed demo's scene and
// templates use and unloading one unused picture.
void BM_UnloadUnusedAssetsOfTheDemo(benchmark::State& state) {
    DemoGame game;
    if (!game.StartDressing()) {
        state.SkipWithError("the demo did not start dressing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Sprite> unused = game.Resources().Load<Sprite>("Sprites/Items/Backgrounds/bg_06");
        benchmark::DoNotOptimize(unused->texture->GetPixels().data());
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.Resources().UnloadUnusedAssets());
        state.PauseTiming();
        game.Step();  // frees the memory
        state.ResumeTiming();
    }
    state.counters["assets"] = double(game.GetWorld().Assets().size());
}
BENCHMARK(BM_UnloadUnusedAssetsOfTheDemo)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Every background of the demo put on in turn, three rounds, one second of frames each. The
// process's peak resident memory after the third round must stay within 10% of its peak after
// the first (no picture piles up); the pictures' own pixel memory is reported per round too.
void BM_BackgroundsShownThreeTimes(benchmark::State& state) {
    for (auto _ : state) {
        DemoGame game;
        if (!game.StartDressing()) {
            state.SkipWithError("the demo did not start dressing");
            return;
        }
        std::vector<Ref<game::EquippableItem>> backgrounds = game.Tab("Backgrounds");
        if (backgrounds.size() < 2) {
            state.SkipWithError("the demo has no backgrounds tab");
            return;
        }
        game::Doll& doll = *game::GameDressUp::instance->doll;
        double peakPixels[3] = {};
        double peakResident[3] = {};
        for (int round = 0; round < 3; ++round) {
            for (const Ref<game::EquippableItem>& background : backgrounds) {
                doll.EquipItem(*background);
                for (int frame = 0; frame < 60; ++frame) {
                    game.Step();
                    peakPixels[round] =
                        std::max(peakPixels[round], TexturePixelsMiB(game.GetWorld()));
                }
            }
            peakResident[round] = PeakResidentMiB();
        }
        state.counters["peakResidentRound1MiB"] = peakResident[0];
        state.counters["peakResidentRound3MiB"] = peakResident[2];
        state.counters["peakGrowthPercent"] = 100.0 * (peakResident[2] / peakResident[0] - 1.0);
        state.counters["picturePixelsPeakRound1MiB"] = peakPixels[0];
        state.counters["picturePixelsPeakRound3MiB"] = peakPixels[2];
        state.counters["releases"] = double(game.Resources().BackgroundReleaseCount());
        if (peakResident[2] > peakResident[0] * 1.10) {
            state.SkipWithError("peak memory grew by more than 10% over three rounds");
        }
    }
}
BENCHMARK(BM_BackgroundsShownThreeTimes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
