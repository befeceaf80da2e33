// The looks: a saved look of 15 items put on, an undo step, the frame in which a look's picture
// is taken, and the main thread's part of writing the looks file.
// Run from the release build; medians over 5 repetitions.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/looks/LooksFixture.h"
#include "../tests/support/TempFolder.h"
#include "app/GameHost.h"
#include "looks/LookBook.h"
#include "looks/Looks.h"
#include "platform/render/FrameComposer.h"

namespace {

using game::testing::DressUpRig;
using game::testing::GeneratedGroup;

std::filesystem::path FixtureData() {
    return std::filesystem::path(DRESSUP_SOURCE_DIR) / "tests/dressup/data";
}

// 15 tabs of two items, tab g for slot g: the doll can wear 15 items at once.
std::unique_ptr<DressUpRig> FifteenSlotRig() {
    auto rig = std::make_unique<DressUpRig>(FixtureData());
    game::testing::AddLooks(*rig);
    std::vector<GeneratedGroup> groups;
    for (int g = 0; g < 15; ++g) {
        GeneratedGroup group = GeneratedGroup::Items(2);
        group.slot = static_cast<game::Slot>(g);
        groups.push_back(group);
    }
    rig->SetGroups(groups);
    if (!rig->Load()) {
        return nullptr;
    }
    rig->Screen().StartGameWithDoll(rig->loader.LoadTemplate("Dolls/Anna"));
    rig->Step();
    return rig;
}

void WearAllOfItem(DressUpRig& rig, int item) {
    for (const auto& tab : rig.Screen().itemGroups) {
        rig.Screen().doll->EquipItem(*tab->items[static_cast<size_t>(item)].Get());
    }
    rig.Screen().NoteWornSetChanged();
}

// Two saved looks of 15 items each, every item different: each press takes 15 items off and
// puts 15 on (copies made, the history step, the last look handed to the writer). The frame's
// end, which frees the copies taken off, is not measured.
void BM_PutOnSaved15ItemLook(benchmark::State& state) {
    auto rig = FifteenSlotRig();
    if (!rig) {
        state.SkipWithError("the fixture scene did not load");
        return;
    }
    game::Looks& looks = *game::Looks::instance.Get();
    WearAllOfItem(*rig, 0);
    looks.SaveLook();
    WearAllOfItem(*rig, 1);
    looks.SaveLook();
    rig->Step();
    int card = 0;
    for (auto _ : state) {
        looks.OnLookCardPressed(looks.GetLookCards()[static_cast<size_t>(card)]);
        state.PauseTiming();
        card = 1 - card;
        rig->Step();
        state.ResumeTiming();
    }
    if (rig->Screen().doll->GetWornItems().size() != 15) {
        state.SkipWithError("the doll does not wear 15 items");
    }
}
BENCHMARK(BM_PutOnSaved15ItemLook)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The demo's dress-up screen with its first doll picked, its looks kept in `data`; null when the
// demo does not load.
std::unique_ptr<app::GameHost> DemoWithADoll(app::HostOptions options,
                                             const std::filesystem::path& data) {
    options.contentDir = std::filesystem::path(DRESSUP_SOURCE_DIR) / "content";
    options.dataDir = data;
    auto host = app::GameHost::Create(options);
    if (!host || !host->Content().LoadScene("GameDressUp")) {
        return nullptr;
    }
    host->World().Step();
    game::GameDressUp::instance.Get()->StartGameWithDoll(
        host->Content().LoadTemplate("Dolls/doll_01"));
    return host;
}

// The same on the demo's wardrobe: two saved looks thrown by the dice (every tab that can be
// worn at once), put on in turn; the counter says how many items each look has.
void BM_PutOnSavedLookOfTheDemo(benchmark::State& state) {
    testsupport::TempFolder data("looks-bench");
    auto host = DemoWithADoll({}, data.Path());
    if (!host) {
        state.SkipWithError("the demo did not load");
        return;
    }
    game::Looks& looks = *game::Looks::instance.Get();
    host->Looks().SetRandomSeed(3);
    looks.Randomise();
    looks.SaveLook();
    looks.Randomise();
    looks.SaveLook();
    host->World().Step();
    int card = 0;
    for (auto _ : state) {
        looks.OnLookCardPressed(looks.GetLookCards()[static_cast<size_t>(card)]);
        state.PauseTiming();
        card = 1 - card;
        host->World().Step();
        state.ResumeTiming();
    }
    state.counters["items"] =
        double(game::GameDressUp::instance.Get()->doll->GetWornItems().size());
}
BENCHMARK(BM_PutOnSavedLookOfTheDemo)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One undo or redo of an item put on over 14 others: one item comes off and the one it pushed
// off goes back on (or the other way round).
void BM_UndoStep(benchmark::State& state) {
    auto rig = FifteenSlotRig();
    if (!rig) {
        state.SkipWithError("the fixture scene did not load");
        return;
    }
    game::Looks& looks = *game::Looks::instance.Get();
    WearAllOfItem(*rig, 0);
    rig->Screen().ToggleItemEquippedState(*rig->Screen().itemGroups[7]->items[1].Get());
    rig->Step();
    bool undo = true;
    int64_t steps = 0;
    for (auto _ : state) {
        if (undo) {
            looks.Undo();
        } else {
            looks.Redo();
        }
        undo = !undo;
        if (++steps % 64 == 0) {
            state.PauseTiming();
            rig->Step();  // frees the copies taken off
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of the demo's dress-up screen drawn headless on one thread, in which a saved look's
// picture is taken (a doll copy dressed, drawn into its texture and destroyed); with the
// argument 1 the whole screen is drawn again too (the worst such frame), else only what
// changed.
void BM_FrameWithALookPicture(benchmark::State& state) {
    const bool wholeScreen = state.range(0) != 0;
    testsupport::TempFolder data("looks-bench");
    app::HostOptions options;
    options.presentation = app::HostOptions::Presentation::Headless;
    options.renderThreads = 1;
    auto host = DemoWithADoll(options, data.Path());
    if (!host) {
        state.SkipWithError("the demo did not load");
        return;
    }
    game::Looks& looks = *game::Looks::instance.Get();
    looks.OpenLooks();
    looks.SaveLook();
    for (int i = 0; i < 30; ++i) {
        host->World().Step();  // the pictures waiting, the first frames' decoding
    }
    for (auto _ : state) {
        state.PauseTiming();
        looks.RepaintPictures();  // the saved look's card and the doll's card
        while (looks.PicturesWaiting() > 1) {
            host->World().Step();
        }
        if (wholeScreen) {
            host->Composer()->Renderer().RedrawWholeNextFrame();
        }
        state.ResumeTiming();
        host->World().Step();
    }
    const platform::GameObject* picture = looks.GetLookCards().at(0)->GetChild(2);
    if (looks.PicturesWaiting() != 0 || !picture->GetComponent<platform::Image>()->sprite) {
        state.SkipWithError("a picture was left waiting, or none was taken");
    }
}
BENCHMARK(BM_FrameWithALookPicture)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The main thread's part of a change of the looks file: a new last look of 15 items for a doll
// in a book of two dolls with 24 saved looks each. The text is made and written on the
// writer thread.
void BM_LookFileChangeOnTheMainThread(benchmark::State& state) {
    testsupport::TempFolder data("looks-bench");
    auto book = game::LookBook::Open(data.Path(), false);
    auto lookOf = [](int n) {
        game::Look look;
        for (int i = 0; i < 15; ++i) {
            look.items.push_back(
                {"Items/Tab" + std::to_string(i) + "/item_" + std::to_string(n), std::nullopt});
        }
        return look;
    };
    for (const char* doll : {"Dolls/doll_01", "Dolls/doll_02"}) {
        for (int i = 0; i < 24; ++i) {
            book->AddSaved(doll, lookOf(i));
        }
    }
    book->WaitForWriter();
    const game::Look looks[2] = {lookOf(100), lookOf(101)};
    int n = 0;
    for (auto _ : state) {
        book->SetLast("Dolls/doll_01", looks[n]);
        n = 1 - n;
    }
    book->WaitForWriter();
}
BENCHMARK(BM_LookFileChangeOnTheMainThread)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
