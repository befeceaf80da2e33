/*
 * Checks how a press by finger or mouse becomes touch-down, drag, touch-up, tap and cancelled-tap
 * events. A scene with a canvas, a 200 x 200 panel and a TouchScreen is fed scripted input frame
 * by frame, and a Recorder component collects the events as strings, so their order is compared
 * along with their positions. The canvas and event system have to be ready before the TouchScreen
 * is spawned, because its creation scales the tap tolerance by the canvas and passes it to the
 * event systems.
 */
#include "framework/TouchScreen.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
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

using game::TouchScreen;
using platform::Canvas;
using platform::ClassBuilder;
using platform::Component;
using platform::EventSystem;
using platform::GameObject;
using platform::GraphicRaycaster;
using platform::Image;
using platform::Input;
using platform::LogCapture;
using platform::Rect;
using platform::RectTransform;
using platform::Ref;
using platform::ScriptedInputSource;
using platform::World;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The g format drops trailing zeros, so 510.5 gives "510.5" and 500 gives "500"; a z other than 0
// adds a third number, which makes the comparison with the expected text fail.
std::string At(glm::vec3 p) {
    // Every position the component raises is a screen position, z = 0.
    return p.z == 0.0f ? fmt::format("{:g},{:g}", p.x, p.y)
                       : fmt::format("{:g},{:g},{:g}", p.x, p.y, p.z);
}

// Writes down every event of a TouchScreen, in the order they come.
class Recorder : public Component {
public:
    std::vector<std::string> events;

    void SubscribeTo(TouchScreen& touchScreen) {
        touchScreen.OnTouchDownEvent.Subscribe(*this, &Recorder::OnTouchDown);
        touchScreen.OnDragEvent.Subscribe(*this, &Recorder::OnDrag);
        touchScreen.OnTouchUpEvent.Subscribe(*this, &Recorder::OnTouchUp);
        touchScreen.OnTapEvent.Subscribe(*this, &Recorder::OnTap);
        touchScreen.OnCanceledTapEvent.Subscribe(*this, &Recorder::OnCanceledTap);
    }

    void OnTouchDown(glm::vec3 position) { events.push_back("down " + At(position)); }
    void OnDrag(glm::vec3 step, glm::vec3 position) {
        events.push_back("drag " + At(step) + " at " + At(position));
    }
    void OnTouchUp(glm::vec3 position) { events.push_back("up " + At(position)); }
    void OnTap(glm::vec3 position) { events.push_back("tap " + At(position)); }
    void OnCanceledTap() { events.push_back("cancelled"); }

    static void Reflect(ClassBuilder<Recorder>& c) { c.Name("Recorder").Base<Component>(); }
};

// A 1080 x 1920 screen: a root canvas with a graphic raycaster and a 200 x 200 panel in its
// bottom-left corner (in canvas units), an event system, and the dress-up object carrying the
// TouchScreen and a Recorder subscribed to it. The dress-up object is built detached and then
// spawned, as content is loaded, so its fields are set before its creation. Input is scripted
// and reaches the components through World::Step, as in the app.
class TouchScene {
public:
    explicit TouchScene(float scaleFactor = 1.0f) {
        world.GetScreen().SetSize(1080, 1920);
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        // Set before the TouchScreen is spawned below, because the scale is read once, at its
        // creation; a later change would leave the tolerance as it was.
        canvas->scaleFactor = scaleFactor;
        canvasObject->AddComponent<GraphicRaycaster>();
        Box(*canvasObject, "Panel", {0, 0, 200, 200}).AddComponent<Image>();
        eventSystem = &world.CreateObject("EventSystem").AddComponent<EventSystem>();

        GameObject& screen = world.CreateDetached("GameDressUp");
        touchScreen = &world.AddComponent<TouchScreen>(screen);
        touchScreen->rootUICanvas = Ref<Canvas>(canvas);
        recorder = &world.AddComponent<Recorder>(screen);
        world.Spawn(screen);
        recorder->SubscribeTo(*touchScreen);
    }

    // An object whose rectangle is `r`, measured from its parent's bottom-left corner.
    GameObject& Box(GameObject& parent, std::string name, Rect r) {
        GameObject& o = world.CreateObject(std::move(name), &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at the bottom-left corner, the size delta is the size
        // itself and the anchored position is that corner: {800, 0, 200, 200} covers x from 800 to
        // 1000.
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(r.Size());
        rt.SetAnchoredPosition(r.Min());
        return o;
    }

    enum class Pointer { Finger, Mouse };

    // One press: down at the first point, one frame for each further point, released at
    // `release` in a frame of its own.
    void Press(Pointer pointer, const std::vector<glm::vec2>& path, glm::vec2 release) {
        // The path needs at least one point, and n points take n + 1 frames: {500, 1000} and {510,
        // 1000} give a down, a move and a release frame. The release point may differ from the
        // last point of the path, which makes the release frame a movement too.
        if (pointer == Pointer::Finger) {
            script.TouchDown(0, path.front());
        } else {
            script.MouseDown(path.front());
        }
        world.Step();
        for (size_t i = 1; i < path.size(); ++i) {
            if (pointer == Pointer::Finger) {
                script.TouchMove(0, path[i]);
            } else {
                script.MouseMove(path[i]);
            }
            world.Step();
        }
        if (pointer == Pointer::Finger) {
            script.TouchUp(0, release);
        } else {
            script.MouseUp(release);
        }
        world.Step();
    }

    // The order of these four matters: the input takes the script's address, and the frame backend
    // takes the world and the input, so each is built before the one that uses it and destroyed
    // after it.
    World world;
    ScriptedInputSource script;
    Input input{&script};
    platform::LogicOnlyFrameBackend frameBackend{world, input};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
    TouchScreen* touchScreen = nullptr;
    Recorder* recorder = nullptr;
};

// Builds the scene at scale 1, where the tolerance is 10 pixels. Tests that vary the scale or need
// a fresh scene per row make their own TouchScene.
class TouchScreenTest : public ::testing::Test, protected TouchScene {};

using Pointer = TouchScene::Pointer;
const char* NameOf(Pointer pointer) {
    return pointer == Pointer::Finger ? "finger" : "mouse";
}

// ---- creation ---------------------------------------------------------------------------------

TEST(TouchScreenCreationTest, ScalesTheToleranceAndGivesEveryEventSystemItRoundedHalfToEven) {
    struct Case {
        float scaleFactor;
        float tolerance;
        int32_t dragThreshold;
    };
    // The tolerance of 10 is multiplied by the scale: 1.25 gives 12.5, kept unrounded in the
    // TouchScreen and rounded to 12 for the integer threshold. The rows with 12.5 and 17.5 tell
    // rounding to even apart from rounding halves up, which would give 13 and 18.
    const Case cases[] = {
        {1.0f, 10.0f, 10},  {2.0f, 20.0f, 20},
        {1.25f, 12.5f, 12},  // a half goes down to the even neighbour...
        {1.75f, 17.5f, 18},  // ...and up to it
        {1.3f, 13.0f, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleFactor);
        TouchScene scene(c.scaleFactor);
        EXPECT_FLOAT_EQ(scene.touchScreen->tapTolerancePixels, c.tolerance);
        EXPECT_EQ(scene.eventSystem->pixelDragThreshold, c.dragThreshold);

        // Once only: a later change of the scale factor leaves the tolerance alone.
        scene.canvas->scaleFactor = 3.0f;
        scene.world.Step();
        EXPECT_FLOAT_EQ(scene.touchScreen->tapTolerancePixels, c.tolerance);
    }
}

TEST(TouchScreenCreationTest, SetsTheThresholdOfEveryEventSystemInTheScene) {
    TouchScene scene(2.0f);
    // Made after the scene's own TouchScreen was spawned, so its threshold has to come from the
    // one spawned below. That creation scales 7 by 2 and writes 14 to both event systems,
    // replacing the 20 in the first.
    EventSystem& second = scene.world.CreateObject("Second").AddComponent<EventSystem>();
    GameObject& again = scene.world.CreateDetached("Again");
    TouchScreen& other = scene.world.AddComponent<TouchScreen>(again);
    other.rootUICanvas = Ref<Canvas>(scene.canvas);
    other.tapTolerancePixels = 7.0f;
    scene.world.Spawn(again);
    EXPECT_EQ(scene.eventSystem->pixelDragThreshold, 14);
    EXPECT_EQ(second.pixelDragThreshold, 14);
}

TEST_F(TouchScreenTest, ItsCreationRunsNoSetupCheckThatIsLeftToTheComponentThatRequiresIt) {
    LogCapture log;
    GameObject& object = world.CreateDetached("DressUp");
    TouchScreen& created = world.AddComponent<TouchScreen>(object);
    // Zero is what the setup check reports, and scaling leaves it zero, so an empty log after the
    // spawn shows that the check has not run yet.
    created.tapTolerancePixels = 0.0f;
    created.rootUICanvas = Ref<Canvas>(canvas);
    world.Spawn(object);
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_FALSE(created.IsInitialized());

    created.InitCheckedComponent();
    EXPECT_THAT(log.Errors(),
                ElementsAre("tapTolerancePixels is 0 in TouchScreen on object DressUp. It can't "
                            "be 0. You should set it to something != 0 in the Inspector"));
}

TEST_F(TouchScreenTest, WithoutARootCanvasOrItsRaycasterItSaysSoAndTakesNoTouchForTheInterface) {
    GameObject& bare = world.CreateObject("BareCanvas");
    Canvas& withoutRaycaster = bare.AddComponent<Canvas>();
    withoutRaycaster.scaleFactor = 2.0f;
    struct Case {
        Canvas* rootUICanvas;
        const char* error;
        float tolerance;
        int32_t dragThreshold;  // set with or without a canvas to scale the tolerance
    };
    const Case cases[] = {
        {nullptr, "rootUICanvas is not set in TouchScreen on object DressUp", 10.0f, 10},
        {&withoutRaycaster, "rootUICanvas of TouchScreen on object DressUp has no GraphicRaycaster",
         20.0f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A value neither row expects, so 10 or 20 afterwards must have been written by this row's
        // spawn.
        eventSystem->pixelDragThreshold = 99;
        LogCapture log;
        GameObject& object = world.CreateDetached("DressUp");
        TouchScreen& created = world.AddComponent<TouchScreen>(object);
        created.rootUICanvas = Ref<Canvas>(c.rootUICanvas);
        Recorder& heard = world.AddComponent<Recorder>(object);
        world.Spawn(object);
        heard.SubscribeTo(created);
        EXPECT_THAT(log.Errors(), ElementsAre(::testing::StartsWith(c.error)));
        EXPECT_EQ(created.tapTolerancePixels, c.tolerance);
        EXPECT_EQ(eventSystem->pixelDragThreshold, c.dragThreshold);

        // The scene's own TouchScreen takes this press for the interface; the new one has no
        // raycaster to ask, so the press comes through as down, up and tap.
        Press(Pointer::Finger, {{100, 100}}, {100, 100});  // over the panel
        EXPECT_THAT(heard.events, ElementsAre("down 100,100", "up 100,100", "tap 100,100"));
        world.Destroy(object);
    }
}

// ---- taps and drags ---------------------------------------------------------------------------

TEST(TouchScreenToleranceTest, APressThatStaysWithinTheToleranceIsATapAndNeverDrags) {
    struct Case {
        const char* name;
        float scaleFactor;
        std::vector<glm::vec2> path;
    };
    // The limit itself still counts as a tap, and distance is measured in a straight line from the
    // press point: (6, 8) is exactly 10 away. Going from 509 to 491 covers 18 pixels, but each
    // point is 9 from 500, so the way travelled does not add up. The last row moves 12.5, more
    // than the event system's rounded threshold of 12, so the unrounded tolerance decides.
    const std::vector<Case> cases = {
        {"exactly the tolerance", 1.0f, {{500, 1000}, {510, 1000}}},
        {"exactly the tolerance, diagonally", 1.0f, {{500, 1000}, {506, 1008}}},
        {"to and fro within it", 1.0f, {{500, 1000}, {509, 1000}, {491, 1000}, {500, 990}}},
        {"exactly the scaled tolerance", 1.25f, {{500, 1000}, {500, 1012.5f}}},
    };
    for (Pointer pointer : {Pointer::Finger, Pointer::Mouse}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{}: {}", NameOf(pointer), c.name));
            TouchScene scene(c.scaleFactor);
            glm::vec2 end = c.path.back();
            scene.Press(pointer, c.path, end);
            std::string at = fmt::format("{:g},{:g}", end.x, end.y);
            EXPECT_THAT(scene.recorder->events,
                        ElementsAre("down 500,1000", "up " + at, "tap " + at));
            EXPECT_FALSE(scene.touchScreen->bIsDragging);
        }
    }
}

TEST(TouchScreenToleranceTest, APressThatGoesFartherBecomesADragAndIsNoTap) {
    struct Case {
        Pointer pointer;
        float scaleFactor;
        glm::vec2 to;
        std::vector<std::string> events;
    };
    // In place of a tap, a drag ends with a closing drag step after the touch-up, 0,0 here because
    // the release is at the last point. The third row moves 13 pixels against a scaled tolerance
    // of 12.5.
    const std::vector<Case> cases = {
        {Pointer::Finger,
         1.0f,
         {510.5f, 1000},
         {"down 500,1000", "drag 10.5,0 at 510.5,1000", "up 510.5,1000", "drag 0,0 at 510.5,1000"}},
        {Pointer::Mouse,
         1.0f,
         {510.5f, 1000},
         {"down 500,1000", "drag 10.5,0 at 510.5,1000", "up 510.5,1000", "drag 0,0 at 510.5,1000"}},
        {Pointer::Finger,
         1.25f,
         {500, 1013},
         {"down 500,1000", "drag 0,13 at 500,1013", "up 500,1013", "drag 0,0 at 500,1013"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at scale {}", NameOf(c.pointer), c.scaleFactor));
        TouchScene scene(c.scaleFactor);
        scene.Press(c.pointer, {{500, 1000}, c.to}, c.to);
        EXPECT_THAT(scene.recorder->events, ElementsAreArray(c.events));
        EXPECT_FALSE(scene.touchScreen->bIsDragging);
    }
}

TEST_F(TouchScreenTest, IsDraggingFromTheMoveThatLeavesTheToleranceToTheRelease) {
    script.TouchDown(0, {500, 1000});
    world.Step();
    script.TouchMove(0, {505, 1000});
    world.Step();
    EXPECT_FALSE(touchScreen->bIsDragging);
    // Now 20 pixels from the press, so the drag starts; the step recorded is 15, counted from 505,
    // the finger's position in the frame before.
    script.TouchMove(0, {520, 1000});
    world.Step();
    EXPECT_TRUE(touchScreen->bIsDragging);
    world.Step();  // a frame without movement: still dragging, and no drag step
    EXPECT_TRUE(touchScreen->bIsDragging);
    EXPECT_THAT(recorder->events, ElementsAre("down 500,1000", "drag 15,0 at 520,1000"));
    script.TouchUp(0, {520, 1000});
    world.Step();
    EXPECT_FALSE(touchScreen->bIsDragging);
}

TEST(TouchScreenDragTest, AMouseDragsFirstStepCoversTheWholeMovementAFingersOnlyTheLastFrame) {
    // 5 pixels (within the tolerance), then 10 more (beyond it), then 5 more.
    const std::vector<glm::vec2> path = {{500, 1000}, {505, 1000}, {515, 1000}, {520, 1000}};
    struct Case {
        Pointer pointer;
        const char* firstStep;
    };
    // Both pointers leave the tolerance at 515. The finger's first step is 515 - 505 = 10, the
    // mouse's 515 - 500 = 15, so a listener that adds up the steps gets 15 for the finger and the
    // full 20 for the mouse.
    for (const Case& c : {Case{Pointer::Finger, "drag 10,0 at 515,1000"},
                          Case{Pointer::Mouse, "drag 15,0 at 515,1000"}}) {
        SCOPED_TRACE(NameOf(c.pointer));
        TouchScene scene;
        scene.Press(c.pointer, path, {520, 1000});
        EXPECT_THAT(scene.recorder->events,
                    ElementsAre("down 500,1000", c.firstStep, "drag 5,0 at 520,1000", "up 520,1000",
                                "drag 0,0 at 520,1000"));
    }
}

TEST_F(TouchScreenTest, AMouseHeldStillWhileDraggingRaisesADragStepEveryFrame) {
    script.MouseDown({500, 1000});
    world.Step();
    script.MouseMove({530, 1000});
    world.Step();
    // No new input in this frame: the mouse still raises a step of 0,0, where a resting finger
    // raises none.
    world.Step();
    EXPECT_THAT(recorder->events,
                ElementsAre("down 500,1000", "drag 30,0 at 530,1000", "drag 0,0 at 530,1000"));
}

// ---- the interface ----------------------------------------------------------------------------

TEST(TouchScreenInterfaceTest, ADragThatEndsOverTheInterfaceEndsWithAStepOnlyForAFinger) {
    // From the open screen onto the panel, released a little farther on it.
    const std::vector<glm::vec2> path = {{400, 100}, {300, 100}, {100, 100}};
    // The panel ends at x = 200, so the last move and the release are over it. Drag steps go on
    // there, but the touch-up is held back for both pointers. The finger's release still brings a
    // closing step, 90 - 100 = -10; the mouse's brings nothing, so its last reported position
    // stays at 100.
    TouchScene finger;
    finger.Press(Pointer::Finger, path, {90, 100});
    EXPECT_THAT(finger.recorder->events,
                ElementsAre("down 400,100", "drag -100,0 at 300,100", "drag -200,0 at 100,100",
                            "drag -10,0 at 90,100"));
    EXPECT_FALSE(finger.touchScreen->bIsDragging);

    TouchScene mouse;
    mouse.Press(Pointer::Mouse, path, {90, 100});
    EXPECT_THAT(mouse.recorder->events,
                ElementsAre("down 400,100", "drag -100,0 at 300,100", "drag -200,0 at 100,100"));
    EXPECT_FALSE(mouse.touchScreen->bIsDragging);
}

TEST(TouchScreenInterfaceTest, EachEventOfAPressIsJudgedByItsOwnPosition) {
    for (Pointer pointer : {Pointer::Finger, Pointer::Mouse}) {
        SCOPED_TRACE(NameOf(pointer));
        // Pressed on the panel, released just beside it without a drag: no touch-down, but a
        // touch-up and a tap.
        TouchScene fromPanel;
        // The two points lie 5 pixels either side of the panel's edge at 200 and exactly 10 apart,
        // still within the tolerance, so no drag takes the place of the tap.
        fromPanel.Press(pointer, {{195, 100}}, {205, 100});
        EXPECT_THAT(fromPanel.recorder->events, ElementsAre("up 205,100", "tap 205,100"));

        // The other way round: only the touch-down.
        TouchScene ontoPanel;
        ontoPanel.Press(pointer, {{205, 100}}, {195, 100});
        EXPECT_THAT(ontoPanel.recorder->events, ElementsAre("down 205,100"));
    }
}

TEST_F(TouchScreenTest, AFingerIsTestedAgainstTheRootCanvasAloneTheMouseAgainstEveryCanvas) {
    // A second root canvas, with a raycaster of its own, over the bottom-right corner.
    GameObject& overlay = world.CreateObject("Overlay");
    // This canvas is not the TouchScreen's rootUICanvas. Its badge spans x from 800 to 1000, so a
    // press at 900 is on it: open screen for the finger, interface for the mouse.
    overlay.AddComponent<Canvas>();
    overlay.AddComponent<GraphicRaycaster>();
    Box(overlay, "Badge", {800, 0, 200, 200}).AddComponent<Image>();

    Press(Pointer::Finger, {{900, 100}}, {900, 100});
    EXPECT_THAT(recorder->events, ElementsAre("down 900,100", "up 900,100", "tap 900,100"));
    recorder->events.clear();
    Press(Pointer::Mouse, {{900, 100}}, {900, 100});
    EXPECT_THAT(recorder->events, IsEmpty());
}

// ---- cancel and fingers -----------------------------------------------------------------------

TEST(TouchScreenCancelTest, ACancelledTouchRaisesOnlyTheCancelledTapAndEndsTheDrag) {
    struct Case {
        glm::vec2 cancelAt;
        std::vector<std::string> tail;  // after the down and the drag step
    };
    // A cancel brings no touch-up and no closing drag step, though the first row ends 10 pixels on
    // from the last move. Its position decides whether the cancelled tap is raised.
    const std::vector<Case> cases = {
        {{560, 1000}, {"cancelled"}}, {{100, 100}, {}},  // over the panel: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{:g},{:g}", c.cancelAt.x, c.cancelAt.y));
        TouchScene scene;
        scene.script.TouchDown(0, {500, 1000});
        scene.world.Step();
        scene.script.TouchMove(0, {550, 1000});
        scene.world.Step();
        // Makes sure there is a drag to end; without it the last check of the flag could pass with
        // no drag at all.
        ASSERT_TRUE(scene.touchScreen->bIsDragging);
        scene.script.TouchCancel(0, c.cancelAt);
        scene.world.Step();
        std::vector<std::string> expected = {"down 500,1000", "drag 50,0 at 550,1000"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_THAT(scene.recorder->events, ElementsAreArray(expected));
        EXPECT_FALSE(scene.touchScreen->bIsDragging);
    }
}

TEST_F(TouchScreenTest, OnlyTheFirstFingerCounts) {
    script.TouchDown(0, {500, 1000});
    world.Step();
    // The second finger goes down, moves about 283 pixels and lifts while the first rests. None of
    // it starts a drag or ends the press, so finger 0 still finishes with a tap.
    script.TouchDown(1, {700, 1000});
    world.Step();
    script.TouchMove(1, {900, 1200});
    world.Step();
    script.TouchUp(1, {900, 1200});
    world.Step();
    EXPECT_FALSE(touchScreen->bIsDragging);
    script.TouchUp(0, {500, 1000});
    world.Step();
    EXPECT_THAT(recorder->events, ElementsAre("down 500,1000", "up 500,1000", "tap 500,1000"));
}

TEST_F(TouchScreenTest, TheMouseCountsOnlyInFramesWithoutAFinger) {
    script.TouchDown(0, {500, 1000});
    script.MouseDown({700, 1000});
    world.Step();
    script.MouseMove({900, 1000});
    world.Step();
    // Both releases fall in one frame. The frame in which the finger lifts still counts as one
    // with a finger, so the mouse release is passed over, like its 200 pixel move before.
    script.TouchUp(0, {500, 1000});
    script.MouseUp({900, 1000});
    world.Step();
    EXPECT_THAT(recorder->events, ElementsAre("down 500,1000", "up 500,1000", "tap 500,1000"));
}

}  // namespace
