#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureTools.h"
#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItem.h"

namespace {

using game::Doll;
using game::EquippableItem;
using game::Slot;
using platform::GameObject;
using platform::World;

// An item template the size of a typical wardrobe item: a root with the item and three parts.
EquippableItem& MakeItemTemplate(World& world, const std::string& name, Slot slot) {
    GameObject& root = world.CreateDetached(name);
    for (int part = 0; part < 3; ++part) {
        world.CreateDetached(name + "Part" + std::to_string(part), &root);
    }
    auto& item = root.AddComponent<EquippableItem>();
    item.neededSlots = {slot};
    world.KeepAsTemplate(root);
    return item;
}

// Putting on a dress in place of the worn one, with the frame that flushes the old copy; after
// `range(0)` distinct items have been worn on the doll and taken off again.
void BM_EquipItemReplacingWornOne(benchmark::State& state) {
    World world;
    Doll& doll = world.CreateObject("Doll").AddComponent<Doll>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        EquippableItem& earlier =
            MakeItemTemplate(world, "Earlier" + std::to_string(i), Slot::Pets);
        doll.EquipItem(earlier);
        doll.UnequipItem(earlier);
        world.Step();
    }
    EquippableItem* dresses[2] = {&MakeItemTemplate(world, "DressA", Slot::Dress),
                                  &MakeItemTemplate(world, "DressB", Slot::Dress)};
    doll.EquipItem(*dresses[0]);
    world.Step();

    size_t next = 1;
    for (auto _ : state) {
        doll.EquipItem(*dresses[next]);
        world.Step();
        next ^= 1;
    }
    benchmark::DoNotOptimize(doll.HasItemEquipped(*dresses[0]));
}
BENCHMARK(BM_EquipItemReplacingWornOne)
    ->Arg(10)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// An item as the demo's art makes them: a root with the item and three parts, each with a
// sprite and a collider (for taps on the doll).
EquippableItem& MakeDrawnItemTemplate(World& world, const std::string& name, Slot slot,
                                      platform::Sprite& sprite) {
    GameObject& root = world.CreateDetached(name);
    for (int part = 0; part < 3; ++part) {
        GameObject& child = world.CreateDetached(name + "Part" + std::to_string(part), &root);
        child.AddComponent<platform::SpriteRenderer>().sprite =
            platform::Ref<platform::Sprite>(&sprite);
        child.AddComponent<platform::BoxCollider2D>();
    }
    auto& item = root.AddComponent<EquippableItem>();
    item.neededSlots = {slot};
    world.KeepAsTemplate(root);
    return item;
}

// Putting on a dress of three drawn parts in place of the worn one, with fourteen other items
// worn (one in every other slot), and the frame that flushes the old copy.
void BM_EquipDrawnItemWithFifteenWorn(benchmark::State& state) {
    World world;
    platform::Texture& texture = platform::CreateTexture(world, "part", 8, 8);
    platform::Sprite& sprite = platform::CreateSprite(world, "part", texture, {0, 0, 8, 8});
    Doll& doll = world.CreateObject("Doll").AddComponent<Doll>();
    for (size_t slot = 0; slot < game::kSlotCount; ++slot) {
        if (Slot(slot) != Slot::Dress) {
            doll.EquipItem(
                MakeDrawnItemTemplate(world, "Worn" + std::to_string(slot), Slot(slot), sprite));
        }
    }
    EquippableItem* dresses[2] = {&MakeDrawnItemTemplate(world, "DressA", Slot::Dress, sprite),
                                  &MakeDrawnItemTemplate(world, "DressB", Slot::Dress, sprite)};
    doll.EquipItem(*dresses[0]);
    world.Step();

    size_t next = 1;
    for (auto _ : state) {
        doll.EquipItem(*dresses[next]);
        world.Step();
        next ^= 1;
    }
    benchmark::DoNotOptimize(doll.HasItemEquipped(*dresses[0]));
}
BENCHMARK(BM_EquipDrawnItemWithFifteenWorn)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
