#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace {

using namespace platform;

// The dress-up screen's interface at about its real size: a background, a masked scroll view of
// 66 item buttons, each with an icon and a lock overlay: 200 graphics under one canvas.
class ItemsScreen {
public:
    ItemsScreen() {
        world.GetScreen().SetSize(1080, 1920);
        GameObject& canvasObject = world.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {1080, 1920};
        canvasObject.AddComponent<GraphicRaycaster>();
        world.CreateObject("EventSystem").AddComponent<EventSystem>();

        Stretched(Make(canvasObject, "Background")).AddComponent<Image>();
        GameObject& scrollObject = Make(canvasObject, "ScrollRectItems");
        Place(scrollObject, {0, 0}, {0, 0}, {1080, 600});
        scrollObject.AddComponent<Image>();
        ScrollRect& scroll = scrollObject.AddComponent<ScrollRect>();
        scroll.vertical = false;
        GameObject& viewport = Stretched(Make(scrollObject, "Viewport"));
        viewport.AddComponent<RectMask2D>();
        GameObject& content = Make(viewport, "PanelItems");
        Place(content, {0, 0}, {0, 0}, {66 * 200, 600});
        scroll.viewport = Ref<RectTransform>(viewport.GetComponent<RectTransform>());
        scroll.content = Ref<RectTransform>(content.GetComponent<RectTransform>());
        for (int i = 0; i < 66; ++i) {
            GameObject& button = Make(content, "BtnItem" + std::to_string(i));
            Place(button, {20.0f + 200.0f * float(i), 100}, {0, 0}, {180, 400});
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            Stretched(Make(button, "Icon")).AddComponent<Image>();
            GameObject& lock = Make(button, "Lock" + std::to_string(i));
            Place(lock, {120, 340}, {0, 0}, {60, 60});
            lock.AddComponent<Image>();
        }
    }

    GameObject& Make(GameObject& parent, std::string name) {
        GameObject& o = world.CreateObject(std::move(name), &parent);
        o.AddComponent<RectTransform>();
        return o;
    }
    static GameObject& Stretched(GameObject& o) {
        RectTransform& rt = *o.GetComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({1, 1});
        rt.SetSizeDelta({0, 0});
        return o;
    }
    static void Place(GameObject& o, glm::vec2 at, glm::vec2 pivot, glm::vec2 size) {
        RectTransform& rt = *o.GetComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
    }

    World world;
    ScriptedInputSource script;
    Input input{&script};
    platform::LogicOnlyFrameBackend frameBackend{world, input};
};

// One frame with a finger held on an item button and moving a little each frame (within the
// drag threshold): input, the event system's hit test of all 200 graphics, hover and press
// bookkeeping, and the rest of the frame loop.
void BM_EventSystemFrameFingerOnButton(benchmark::State& state) {
    ItemsScreen screen;
    screen.script.TouchDown(0, {110, 300});
    screen.world.Step();
    int frame = 0;
    for (auto _ : state) {
        float wobble = float(frame++ % 8);
        screen.script.TouchMove(0, {110.0f + wobble, 300.0f});
        screen.world.Step();
    }
    benchmark::DoNotOptimize(screen.world.Time().frameCount);
}
BENCHMARK(BM_EventSystemFrameFingerOnButton)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the finger dragging the scroll view back and forth, so the content moves and
// every item is laid out anew each frame.
void BM_EventSystemFrameDraggingList(benchmark::State& state) {
    ItemsScreen screen;
    screen.script.TouchDown(0, {540, 300});
    screen.world.Step();
    int frame = 0;
    for (auto _ : state) {
        float x =
            540.0f + 200.0f * float((frame / 20) % 2 == 0 ? frame % 20 : 20 - frame % 20) / 20.0f;
        ++frame;
        screen.script.TouchMove(0, {x, 300.0f});
        screen.world.Step();
    }
    benchmark::DoNotOptimize(screen.world.Time().frameCount);
}
BENCHMARK(BM_EventSystemFrameDraggingList)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
