#include <benchmark/benchmark.h>

#include <string>

#include "framework/TouchScreen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace platform;
using game::TouchScreen;

// Counts what the TouchScreen raises, so that every event has a subscriber to call.
class EventCounter : public Component {
public:
    int64_t events = 0;
    void OnPoint(glm::vec3) { ++events; }
    void OnDrag(glm::vec3, glm::vec3) { ++events; }
    static void Reflect(ClassBuilder<EventCounter>& c) { c.Name("EventCounter").Base<Component>(); }
};

// The dress-up screen's input side: a root canvas with 200 interface elements (a 20 x 10 grid
// of 50 x 50 images over the lower part of a 1080 x 1920 screen), an event system, and the
// TouchScreen with a subscriber on each of its events.
class TouchScreenScene {
public:
    TouchScreenScene() {
        world.GetScreen().SetSize(1080, 1920);
        GameObject& canvasObject = world.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {1080, 1920};
        canvasObject.AddComponent<GraphicRaycaster>();
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 20; ++column) {
                GameObject& o = world.CreateObject(
                    "Item" + std::to_string(row) + "_" + std::to_string(column), &canvasObject);
                RectTransform& rt = o.AddComponent<RectTransform>();
                rt.SetAnchorMin({0, 0});
                rt.SetAnchorMax({0, 0});
                rt.SetPivot({0, 0});
                rt.SetSizeDelta({50, 50});
                rt.SetAnchoredPosition({4.0f + 53.0f * float(column), 4.0f + 53.0f * float(row)});
                o.AddComponent<Image>();
            }
        }
        world.CreateObject("EventSystem").AddComponent<EventSystem>();

        GameObject& screen = world.CreateDetached("GameDressUp");
        touchScreen = &world.AddComponent<TouchScreen>(screen);
        touchScreen->rootUICanvas = Ref<Canvas>(&canvas);
        counter = &world.AddComponent<EventCounter>(screen);
        world.Spawn(screen);
        touchScreen->OnTouchDownEvent.Subscribe(*counter, &EventCounter::OnPoint);
        touchScreen->OnDragEvent.Subscribe(*counter, &EventCounter::OnDrag);
        touchScreen->OnTouchUpEvent.Subscribe(*counter, &EventCounter::OnPoint);
        touchScreen->OnTapEvent.Subscribe(*counter, &EventCounter::OnPoint);
    }

    World world;
    ScriptedInputSource script;
    Input input{&script};
    platform::LogicOnlyFrameBackend frameBackend{world, input};
    TouchScreen* touchScreen = nullptr;
    EventCounter* counter = nullptr;
};

// One frame of a finger dragging back and forth across the 200 elements: the event system's
// hit test and hover bookkeeping, the TouchScreen's drag step and its subscriber, and the rest
// of the frame loop.
void BM_TouchScreenFrameDraggingOverTheInterface(benchmark::State& state) {
    TouchScreenScene scene;
    scene.script.TouchDown(0, {30, 300});
    scene.world.Step();
    int frame = 0;
    for (auto _ : state) {
        int phase = frame++ % 40;
        float x = 30.0f + 25.0f * float(phase < 20 ? phase : 40 - phase);
        scene.script.TouchMove(0, {x, 300.0f});
        scene.world.Step();
    }
    benchmark::DoNotOptimize(scene.counter->events);
}
BENCHMARK(BM_TouchScreenFrameDraggingOverTheInterface)->Repetitions(5)->ReportAggregatesOnly(true);

// Frames of taps just above the elements, a press in one frame and its release in the next:
// the frames in which the TouchScreen runs its own hit tests of the root canvas (one at the
// press, two at the release) besides the event system's.
void BM_TouchScreenFrameTappingBesideTheInterface(benchmark::State& state) {
    TouchScreenScene scene;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        if (down) {
            scene.script.TouchDown(0, {540, 700});
        } else {
            scene.script.TouchUp(0, {540, 700});
        }
        scene.world.Step();
    }
    benchmark::DoNotOptimize(scene.counter->events);
}
BENCHMARK(BM_TouchScreenFrameTappingBesideTheInterface)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
