// What loading content costs: a scene of the dress-up screen's size read from its file (with the
// templates and pictures it refers to already loaded), writing it back, and the release of
// unused assets that the game asks for after scenes of dynamic sprites go away. Run from the
// release build; the figures to compare are the medians.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetsClasses.h"
#include "platform/assets/Sprite.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/CoreClasses.h"
#include "platform/core/World.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// A component like the game's item views: a few numbers, a text, references and a picture.
class ItemView : public Component {
public:
    int index = 0;
    float weight = 1.0f;
    std::string label;
    Ref<GameObject> anchor;
    Ref<ItemView> next;
    Ref<GameObject> itemTemplate;
    Ref<Sprite> icon;

    static void Reflect(ClassBuilder<ItemView>& c) {
        c.Name("ItemView").Base<Component>();
        c.Field<&ItemView::index>("index");
        c.Field<&ItemView::weight>("weight");
        c.Field<&ItemView::label>("label");
        c.Field<&ItemView::anchor>("anchor");
        c.Field<&ItemView::next>("next");
        c.Field<&ItemView::itemTemplate>("itemTemplate");
        c.Field<&ItemView::icon>("icon");
    }
};

constexpr int kItems = 200;
constexpr int kPictures = 20;

class BenchContent {
public:
    BenchContent() {
        std::string pattern = (fs::temp_directory_path() / "content-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
        Write(
            "Templates/item.json",
            R"({"format": 1, "objects": [{"id": 1, "name": "Item", "children": [{"id": 2, "name": "Part"}]}]})");
        // A 1x1 RGBA PNG, written out byte by byte so that the benchmark needs no encoder.
        static const unsigned char png[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
            0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
            0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
            0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        for (int i = 0; i < kPictures; ++i) {
            Write(fmt::format("Resources/Icons/icon_{}.png", i),
                  std::string(reinterpret_cast<const char*>(png), sizeof(png)));
        }
        // A panel of items, each referring to the panel, to the next item, to a template and to
        // one of the pictures.
        std::string scene = R"({"format": 1, "objects": [{"id": 1, "name": "Panel", "children": [)";
        for (int i = 0; i < kItems; ++i) {
            const int id = 10 + 2 * i;
            const int nextView = i + 1 < kItems ? id + 3 : 11;
            scene += fmt::format(
                R"({}{{"id": {}, "name": "Item{}", "position": [{}, 0.5], "components": [)"
                R"({{"id": {}, "class": "ItemView", "fields": {{"index": {}, "weight": 0.25, )"
                R"("label": "item", "anchor": {{"ref": 1}}, "next": {{"ref": {}}}, )"
                R"("itemTemplate": {{"template": "item"}}, "icon": {{"asset": "Icons/icon_{}"}}}}}}]}})",
                i ? ", " : "", id, i, i, id + 1, i, nextView, i % kPictures);
        }
        scene += "]}]}";
        Write("Scenes/Panel.json", scene);
    }
    ~BenchContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Root() const { return root_; }

private:
    void Write(const std::string& relative, const std::string& text) {
        fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root_;
};

struct Rig {
    BenchContent content;
    World world;
    ClassRegistry classes;
    ResourceStore resources{world, content.Root() / "Resources"};
    ContentLoader loader{world, classes, resources, ContentFolder(content.Root())};

    Rig() {
        RegisterCoreClasses(classes);
        RegisterAssetsClasses(classes);
        classes.Register<ItemView>();
    }
    void Clear() {
        for (GameObject* root : world.RootObjects()) {
            world.Destroy(*root);
        }
        world.Step();
    }
};

// Reading, building and spawning the scene: 201 objects, 200 components, 1400 fields.
void BM_LoadScene(benchmark::State& state) {
    Rig rig;
    if (!rig.loader.LoadScene("Panel")) {
        state.SkipWithError("the scene does not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        rig.Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(rig.loader.LoadScene("Panel"));
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteScene(benchmark::State& state) {
    Rig rig;
    rig.loader.LoadScene("Panel");
    std::vector<const GameObject*> roots;
    for (GameObject* root : rig.world.RootObjects()) {
        roots.push_back(root);
    }
    ContentWriter writer(&rig.loader.Index(), &rig.resources);
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer.WriteText(roots));
    }
}
BENCHMARK(BM_WriteScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The check itself, with every asset still in use: the cost the game pays per request.
void BM_UnloadUnusedAssets(benchmark::State& state) {
    Rig rig;
    rig.loader.LoadScene("Panel");
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.resources.UnloadUnusedAssets());
    }
}
BENCHMARK(BM_UnloadUnusedAssets)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
