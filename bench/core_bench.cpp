// What the engine core costs per frame and per template copy, and whether a steady frame
// allocates. Run from the release build; the figures to compare are the medians.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/CountedAllocations.h"

namespace {

using namespace platform;

// ---- components like the game's: a few saved fields, one with a per-frame hook --------------

class Garment : public Component {
public:
    int32_t slot = 0;
    float weight = 0.0f;
    std::string title;
    Ref<GameObject> anchor;  // points into the same tree, so a copy remaps it

    static void Reflect(ClassBuilder<Garment>& c) {
        c.Name("Garment").Base<Component>();
        c.Field<&Garment::slot>("slot");
        c.Field<&Garment::weight>("weight");
        c.Field<&Garment::title>("title");
        c.Field<&Garment::anchor>("anchor");
    }
};

class Shimmer : public Component {
public:
    glm::vec3 offset{0.0f};
    Color tint;

    void Update() override {}

    static void Reflect(ClassBuilder<Shimmer>& c) {
        c.Name("Shimmer").Base<Component>();
        c.Field<&Shimmer::offset>("offset");
        c.Field<&Shimmer::tint>("tint");
    }
};

class Layer : public Component {
public:
    int32_t order = 0;
    bool visible = true;

    static void Reflect(ClassBuilder<Layer>& c) {
        c.Name("Layer").Base<Component>();
        c.Field<&Layer::order>("order");
        c.Field<&Layer::visible>("visible");
    }
};

class Idle : public Component {
public:
    void Update() override {}
    static void Reflect(ClassBuilder<Idle>& c) { c.Name("Idle").Base<Component>(); }
};

// A doll-sized template: a root with three children, three components on each object.
GameObject& MakeTemplate(World& world) {
    GameObject& root = world.CreateDetached("dress");
    GameObject* objects[] = {&root, &world.CreateDetached("skirt", &root),
                             &world.CreateDetached("bow", &root),
                             &world.CreateDetached("sash", &root)};
    int order = 0;
    for (GameObject* o : objects) {
        Garment& g = o->AddComponent<Garment>();
        g.slot = order;
        g.weight = 0.5f;
        g.title = "summer";
        g.anchor = Ref<GameObject>(&root);
        o->AddComponent<Shimmer>().offset = {0.0f, 0.1f * order, 0.0f};
        o->AddComponent<Layer>().order = order++;
    }
    world.KeepAsTemplate(root);
    return root;
}

// (a) Putting an item on and taking the previous one off: a copy of the template, the destroy
// of the previous copy, and the frame step that flushes the destroy.
void BM_CopyTemplateAndDestroyPrevious(benchmark::State& state) {
    World world;
    GameObject& templ = MakeTemplate(world);
    GameObject* previous = &world.Instantiate(templ);
    world.Step();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        GameObject& copy = world.Instantiate(templ);
        world.Destroy(*previous);
        world.Step();
        previous = &copy;
    }
    state.counters["allocs"] = benchmark::Counter(double(bench::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
    if (world.RootObjects().size() != 1 || world.Registry().LiveCount() != 32) {
        state.SkipWithError("the copies were not released");
    }
}
BENCHMARK(BM_CopyTemplateAndDestroyPrevious)->Repetitions(5)->ReportAggregatesOnly(true);

// A scene of `objects` objects with `perObject` components each, all with an empty Update.
void FillScene(World& world, int objects, int perObject) {
    for (int i = 0; i < objects; ++i) {
        GameObject& o = world.CreateObject("object");
        for (int k = 0; k < perObject; ++k) {
            o.AddComponent<Idle>();
        }
    }
    world.Step();  // every component has started
}

// (b) One frame of a scene of 500 components whose Update does nothing: the frame loop's own
// cost per component.
void BM_StepEmptyUpdates(benchmark::State& state) {
    World world;
    FillScene(world, int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        world.Step();
    }
    state.counters["components"] = double(state.range(0) * state.range(1));
}
BENCHMARK(BM_StepEmptyUpdates)
    ->ArgNames({"objects", "perObject"})
    ->Args({500, 1})
    ->Args({100, 5})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

Task Breathe() {
    for (;;) {
        co_await NextFrame{};
    }
}

// (c) A steady frame (500 updating components and a few frame tasks that resume every frame,
// nothing created or destroyed) must not allocate: reported as allocations per frame.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    World world;
    FillScene(world, 100, 5);
    for (GameObject* o : world.RootObjects()) {
        if (o->SiblingIndex() % 20 == 0) {
            o->GetComponent<Idle>()->StartTask("Breathe", Breathe());
        }
    }
    world.Step();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.Step();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteadyFrameAllocations)->Repetitions(5)->ReportAggregatesOnly(true);

// Resolving weak references: 1,000 live objects and 1,000 destroyed ones, read in turn.
void BM_RefGet(benchmark::State& state) {
    World world;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 1000; ++i) {
        refs.emplace_back(&world.CreateObject("live"));
        GameObject& gone = world.CreateObject("gone");
        refs.emplace_back(&gone);
        world.Destroy(gone);
    }
    world.Step();
    for (auto _ : state) {
        int alive = 0;
        for (const Ref<GameObject>& ref : refs) {
            alive += ref.Get() != nullptr;
        }
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(refs.size()));
}
BENCHMARK(BM_RefGet)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
