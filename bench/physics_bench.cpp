/*
 * Times a point query against all the colliders of a world at three sizes, to show how its cost
 * grows with their number. The world is built before the timed loop and not stepped, so an
 * iteration is little more than one query.
 */
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"

namespace {

using namespace platform;

// A dressed doll's worth of tappable parts: `items` item objects, each with a few child parts
// carrying boxes, circles and eight-point outlines, spread over the doll's area.
void BuildDoll(World& world, int items) {
    GameObject& doll = world.CreateObject("doll");
    for (int i = 0; i < items; ++i) {
        GameObject& item = world.CreateObject("item", &doll);
        // 5 and 7 share no factor, so positions repeat after 35 items: items 0 and 35 both sit at
        // (-2, -3), turned by 0 and 55 degrees.
        item.GetTransform().SetLocalPosition({float(i % 5) - 2.0f, float(i % 7) - 3.0f, 0.0f});
        item.GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(float(i * 17 % 90)), glm::vec3(0, 0, 1)));
        auto& box = world.CreateObject("part", &item).AddComponent<BoxCollider2D>();
        box.size = {1.5f, 0.8f};
        auto& circle = world.CreateObject("part", &item).AddComponent<CircleCollider2D>();
        circle.radius = 0.4f;
        auto& outline = world.CreateObject("part", &item).AddComponent<PolygonCollider2D>();
        // A concave U: (1, 1) lies within its bounds but in the notch, outside the outline.
        outline.points = {{0, 0},       {2, 0},       {2, 2},    {1.5f, 2},
                          {1.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}};
    }
}

void BM_OverlapPointAll(benchmark::State& state) {
    World world;
    BuildDoll(world, int(state.range(0)));
    int tap = 0;
    for (auto _ : state) {
        // Sweeps x from -2 to 2 and y from -3 to 3, the range of the item positions, through 117
        // different points.
        const glm::vec2 point(float(tap % 9) * 0.5f - 2.0f, float(tap % 13) * 0.5f - 3.0f);
        ++tap;
        benchmark::DoNotOptimize(Physics2D::OverlapPointAll(world, point));
    }
    // Counts colliders, three to an item: 20 items make 60 per query.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_OverlapPointAll)
    ->Arg(20)
    ->Arg(100)
    ->Arg(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
