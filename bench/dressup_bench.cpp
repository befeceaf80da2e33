// The dress-up screen: switching tabs once the button pool is full, and starting the screen.
// Run from the release build; medians over 5 repetitions.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

// The tests' fixture content and scene builder, so that both measure the same scene.
#include "../tests/dressup/DressUpFixture.h"

namespace {

using game::testing::DressUpRig;
using game::testing::GeneratedGroup;

std::filesystem::path FixtureData() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/dressup/data";
}

// Between a tab of 20 items and one of 12: after the first tab the pool holds 20 buttons, and
// every switch reuses them. Both tabs keep the scene's framing, so no glide starts.
void BM_SelectItemGroupWithFullPool(benchmark::State& state) {
    DressUpRig rig(FixtureData());
    rig.UsePresetDoll();
    rig.SetGroups({GeneratedGroup::Items(20), GeneratedGroup::Items(12)});
    if (!rig.Load()) {
        state.SkipWithError("the fixture scene did not load");
        return;
    }
    game::GameDressUp& screen = rig.Screen();
    const size_t objectsBefore = rig.world.Registry().LiveCount();
    int tab = 1;
    for (auto _ : state) {
        screen.SelectItemGroup(tab);
        tab = 1 - tab;
    }
    const size_t objectsAfter = rig.world.Registry().LiveCount();
    state.counters["objectsCreated"] = double(objectsAfter) - double(objectsBefore);
    if (objectsAfter != objectsBefore) {
        state.SkipWithError("switching tabs created or destroyed objects");
    }
}
BENCHMARK(BM_SelectItemGroupWithFullPool)->Repetitions(5)->ReportAggregatesOnly(true);

// Loading the fixture scene with 15 tabs of 20 items (each on a template file of its own):
// reading the scene and templates, validating every tab and item, and starting the preset
// doll (tab 0 selected, default items on). Writing the files is not measured.
void BM_StartUpWith15TabsOf20Items(benchmark::State& state) {
    const std::vector<GeneratedGroup> groups(15, GeneratedGroup::Items(20));
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<DressUpRig>(FixtureData());
        rig->UsePresetDoll();
        rig->SetGroups(groups);
        rig->WriteScene();
        state.ResumeTiming();

        const bool loaded = rig->LoadWrittenScene();

        state.PauseTiming();
        if (!loaded || !rig->Screen().doll) {
            state.SkipWithError("the fixture scene did not start a doll");
        }
        rig.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpWith15TabsOf20Items)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
