#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::testing {

// Records the methods that buttons and sliders call by name.
class CallLog : public Component {
public:
    std::vector<std::string> calls;
    std::vector<float> values;

    void Hit() { calls.push_back("Hit"); }
    void HitWith(Ref<GameObject> object) {
        calls.push_back("HitWith " + (object ? object->GetName() : std::string("nothing")));
    }
    void Value(float value) { values.push_back(value); }

    static void Reflect(ClassBuilder<CallLog>& c) {
        c.Name("CallLog").Base<Component>();
        c.Method<&CallLog::Hit>("Hit");
        c.Method<&CallLog::HitWith>("HitWith");
        c.Method<&CallLog::Value>("Value");
    }
};

// A 1080 x 1920 screen with a root canvas at scale 1 (so canvas units are pixels), a graphic
// raycaster and an event system, fed by scripted input through World::Step as the app runs.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        world.GetScreen().SetSize(1080, 1920);
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        eventSystem = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    // An object whose rectangle is `r` measured from its parent's bottom-left corner.
    GameObject& Box(GameObject& parent, std::string name, Rect r) {
        GameObject& o = world.CreateObject(std::move(name), &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(r.Size());
        rt.SetAnchoredPosition(r.Min());
        return o;
    }
    Image& ImageBox(GameObject& parent, std::string name, Rect r) {
        return Box(parent, std::move(name), r).AddComponent<Image>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    void Tap(glm::vec2 at) {
        script.TouchDown(0, at);
        Step();
        script.TouchUp(0, at);
        Step();
    }
    // A finger down at `from`, moved in `steps` equal frames to `to`, then lifted there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        script.TouchDown(0, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            script.TouchMove(0, from + (to - from) * (float(i) / float(steps)));
            Step();
        }
        script.TouchUp(0, to);
        Step();
    }
    std::vector<std::string> HitNames(glm::vec2 at) {
        std::vector<std::string> names;
        for (const RaycastResult& r : eventSystem->RaycastAll(at)) {
            names.push_back(r.gameObject->GetName());
        }
        return names;
    }

    World world;
    ScriptedInputSource script;
    Input input{&script};
    platform::LogicOnlyFrameBackend frameBackend{world, input};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

}  // namespace platform::testing
