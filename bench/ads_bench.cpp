// The advertising's cost in a steady dress-up frame: the banner shown, the rewarded ads' reload
// loop polling its loaded video, the interstitial loaded, the hidden status panel, the ad
// network told the time and its overlay following the pointer. The same frame without the ads
// is the baseline; the difference is what the ads add. Frames are logic only (nothing drawn).
// Run from the release build; medians over 5 repetitions.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../tests/dressup/DressUpFixture.h"
#include "ads/BannerAds.h"
#include "ads/CarefulRewardAdmobAds.h"
#include "ads/InterstitialAds.h"
#include "platform/services/AdNetwork.h"
#include "support/CountedAllocations.h"

namespace {

using game::testing::DressUpRig;
using nlohmann::json;

std::filesystem::path FixtureData() {
    return std::filesystem::path(DRESSUP_SOURCE_DIR) / "tests/dressup/data";
}

// The demo's ad objects, added to the fixture scene: the start-up gate, banner and interstitial
// on one object, the rewarded ads, and the status panel (hidden) with its text.
void AddAdObjects(DressUpRig& rig) {
    json& objects = rig.scene["objects"];
    int id = 90000;
    objects.push_back({{"id", ++id},
                       {"name", "AdsManager"},
                       {"components",
                        {{{"id", ++id}, {"class", "CarefulAdmobIniter"}},
                         {{"id", ++id}, {"class", "BannerAds"}},
                         {{"id", ++id}, {"class", "InterstitialAds"}}}}});
    objects.push_back({{"id", ++id},
                       {"name", "RewardedAds"},
                       {"components", {{{"id", ++id}, {"class", "CarefulRewardAdmobAds"}}}}});
    const int text = ++id;
    objects.push_back({{"id", ++id},
                       {"name", "AdmobTestPanel"},
                       {"active", false},
                       {"components",
                        {{{"id", text}, {"class", "Text"}},
                         {{"id", ++id},
                          {"class", "AdmobTestPanel"},
                          {"fields", {{"textLine", {{"ref", text}}}}}}}}});
}

// A steady frame of the loaded dress-up screen, with or without the ads.
void SteadyFrame(benchmark::State& state, bool withAds) {
    DressUpRig rig(FixtureData());
    rig.UsePresetDoll();
    rig.Host().Identity().SetPlatform(platform::DevicePlatform::Android);
    if (withAds) {
        AddAdObjects(rig);
    }
    if (!rig.Load()) {
        state.SkipWithError("the fixture scene did not load");
        return;
    }
    // The ad service starts, the banner fills, the videos load: 3 s is plenty.
    for (int i = 0; i < 240; ++i) {
        rig.world.Step();
    }
    if (withAds) {
        auto* rewarded = game::CarefulRewardAdmobAds::instance.Get();
        if (rig.Host().AdNetwork().ShownBanners().size() != 1 || rewarded == nullptr ||
            !rewarded->IsReadyToShow() || !game::InterstitialAds::adMobInterstitial ||
            !game::InterstitialAds::adMobInterstitial->IsLoaded()) {
            state.SkipWithError("the ads did not come up");
            return;
        }
    }
    const uint64_t before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        rig.world.Step();
        ++frames;
    }
    state.counters["allocationsPerFrame"] =
        frames == 0 ? 0.0 : double(bench::AllocationCount() - before) / double(frames);
}

void BM_SteadyDressUpFrameWithoutAds(benchmark::State& state) {
    SteadyFrame(state, false);
}
BENCHMARK(BM_SteadyDressUpFrameWithoutAds)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SteadyDressUpFrameWithAds(benchmark::State& state) {
    SteadyFrame(state, true);
}
BENCHMARK(BM_SteadyDressUpFrameWithAds)->Repetitions(5)->ReportAggregatesOnly(true);

// The network told the time with nothing due, as in most frames: the clock moves on and the
// thread is not woken.
void BM_AdNetworkFrameWithNothingDue(benchmark::State& state) {
    platform::AdNetwork network;
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        network.AdvanceTo(now);
    }
}
BENCHMARK(BM_AdNetworkFrameWithNothingDue)->Repetitions(5)->ReportAggregatesOnly(true);

// A callback handed to the network's thread and run there before the frame goes on: the
// hand-over every delivered event pays.
void BM_AdNetworkDeliversOneCallback(benchmark::State& state) {
    platform::AdNetwork network;
    platform::AdNetworkBehaviour b;
    b.initializeDelay = 0.0;
    network.SetBehaviour(b);
    for (auto _ : state) {
        bool delivered = false;
        network.Initialize(
            [&delivered](const platform::InitializationStatus&) { delivered = true; });
        benchmark::DoNotOptimize(delivered);
    }
}
BENCHMARK(BM_AdNetworkDeliversOneCallback)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
