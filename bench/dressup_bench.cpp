// The dress-up screen: switching tabs once the button pool is full, starting the screen, and a
// tap on the doll.
// Run from the release build; medians over 5 repetitions.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The tests' fixture content and scene builder, so that both measure the same scene.
#include "../tests/dressup/DressUpFixture.h"

namespace {

using game::testing::DressUpRig;
using game::testing::GeneratedGroup;

std::filesystem::path FixtureData() {
    return std::filesystem::path(DRESSUP_SOURCE_DIR) / "tests/dressup/data";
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

// A tap on a doll that wears an item in each of the 15 slots, every item's part under the
// finger (the question is asked about the frontmost), then the answer "no": the point query,
// the choice by sorting order and the popup. Nothing is created or destroyed.
void BM_TapOnADollWearingFifteenOverlappingItems(benchmark::State& state) {
    DressUpRig rig(FixtureData());
    rig.UsePresetDoll();
    nlohmann::json defaults = nlohmann::json::array();
    for (int slot = 0; slot < 15; ++slot) {
        const std::string name = "tap_" + std::to_string(slot);
        nlohmann::json item = {
            {"id", 2}, {"class", "EquippableItem"}, {"fields", {{"neededSlots", {slot}}}}};
        nlohmann::json renderer = {
            {"id", 3}, {"class", "SpriteRenderer"}, {"fields", {{"sortingOrder", slot}}}};
        nlohmann::json collider = {
            {"id", 4}, {"class", "BoxCollider2D"}, {"fields", {{"size", {4, 4}}}}};
        nlohmann::json root = {
            {"id", 1}, {"name", name}, {"components", {item, renderer, collider}}};
        rig.WriteContentFile("Templates/Items/" + name + ".json",
                             {{"format", 1}, {"objects", {root}}});
        defaults.push_back({{"template", "Items/" + name}, {"ref", 2}});
    }
    rig.ScreenFields()["itemsEquippedByDefault"] = defaults;
    rig.ScreenFields()["slotsThatCantBeEmpty"] = nlohmann::json::array();
    rig.ScreenFields()["cameraTransitionDurationSec"] = 0;
    if (!rig.Load()) {
        state.SkipWithError("the fixture scene did not load");
        return;
    }
    game::GameDressUp& screen = rig.Screen();
    const glm::vec3 centre =
        screen.GetComponent<platform::Camera>()->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    for (auto _ : state) {
        game::GameDressUpTestPeer::HandleOnTouchDownEvent(screen, centre);
        benchmark::DoNotOptimize(game::GameDressUpTestPeer::PendingItem(screen));
        screen.OnUnequipItemA(false);
    }
    game::GameDressUpTestPeer::HandleOnTouchDownEvent(screen, centre);
    const game::EquippableItem* asked = game::GameDressUpTestPeer::PendingItem(screen);
    if (asked == nullptr || asked->GetGameObject().GetName() != "tap_14(Clone)") {
        state.SkipWithError("the tap did not find the frontmost item");
    }
}
BENCHMARK(BM_TapOnADollWearingFifteenOverlappingItems)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
