/*
 * Checks which event system of a world is in charge and how it tracks presses by finger and by
 * mouse. Each test builds buttons that log their own name, feeds scripted input and steps the
 * world so that the current system handles it. A press is remembered from down to up, and most of
 * the tests end it in some other way, or let another pointer interfere, to see whether a click
 * still comes out.
 */
#include "platform/ui/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"

namespace platform {
namespace {

using testing::CallLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiTest;

class EventSystemTest : public UiTest {
protected:
    EventSystemTest() { log = &world.CreateObject("log").AddComponent<CallLog>(); }

    // The button passes its own object as the argument, so the log tells which button was clicked.
    // The Image gives the hit test a graphic to find, since a bare rectangle is not hit.
    Button& MakeButton(const char* name, Rect r) {
        GameObject& o = Box(*canvasObject, name, r);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.onClick.push_back({Ref<Component>(log), "HitWith", Ref<GameObject>(&o)});
        return b;
    }

    CallLog* log = nullptr;
};

TEST_F(EventSystemTest, TheCurrentOneIsTheFirstEnabledOfTheWorld) {
    EXPECT_EQ(eventSystem->pixelDragThreshold, 10);
    EXPECT_EQ(EventSystem::Current(world), eventSystem);
    EventSystem& second = world.CreateObject("second").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(world), eventSystem);
    eventSystem->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(world), &second);
    eventSystem->SetEnabled(true);
    // Being enabled again puts a system behind those already enabled, so the second one stays
    // current although it was created later.
    EXPECT_EQ(EventSystem::Current(world), &second);
    world.Destroy(second.GetGameObject());
    EXPECT_EQ(EventSystem::Current(world), eventSystem);

    // Each world has its own current system: adding one here leaves the answer for the first world
    // as it was.
    World other;
    EXPECT_EQ(EventSystem::Current(other), nullptr);
    EventSystem& its = other.CreateObject("its").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(other), &its);
    EXPECT_EQ(EventSystem::Current(world), eventSystem);
}

TEST_F(EventSystemTest, OnlyTheCurrentOneHandlesInput) {
    MakeButton("button", {0, 0, 100, 100});
    // Both systems are enabled. If both handled the tap, the log would hold two entries.
    world.CreateObject("second").AddComponent<EventSystem>();
    Tap({50, 50});
    EXPECT_THAT(log->calls, ElementsAre("HitWith button"));
}

TEST_F(EventSystemTest, EachFingerPressesOnItsOwn) {
    MakeButton("a", {0, 0, 100, 100});
    MakeButton("b", {200, 0, 100, 100});
    script.TouchDown(1, {50, 50});
    Step();
    script.TouchDown(2, {250, 50});
    Step();
    // Finger 2 is released first, the reverse of the order of the presses, so the system has to
    // match each release to its own finger.
    script.TouchUp(2, {250, 50});
    Step();
    EXPECT_THAT(log->calls, ElementsAre("HitWith b"));
    script.TouchUp(1, {50, 50});
    Step();
    EXPECT_THAT(log->calls, ElementsAre("HitWith b", "HitWith a"));
}

TEST_F(EventSystemTest, TheMouseIsIgnoredWhileAFingerIsDown) {
    MakeButton("a", {0, 0, 100, 100});
    // The finger rests on an empty spot, so it cannot click anything itself. Only its being down
    // keeps the mouse from clicking the button.
    script.TouchDown(1, {500, 500});
    script.MouseDown({50, 50});
    Step();
    script.MouseUp({50, 50});
    Step();
    EXPECT_THAT(log->calls, IsEmpty());
    script.TouchUp(1, {500, 500});
    Step();
}

TEST_F(EventSystemTest, DisablingItEndsPressesWithoutAClick) {
    Button& button = MakeButton("a", {0, 0, 100, 100});
    script.TouchDown(1, {50, 50});
    Step();
    EXPECT_TRUE(button.IsPressed());
    eventSystem->SetEnabled(false);
    // The press ends inside SetEnabled, before any step. The finger is still down and later lifts
    // over the button, but a system enabled again does not take the old press up.
    EXPECT_FALSE(button.IsPressed());
    eventSystem->SetEnabled(true);
    script.TouchUp(1, {50, 50});
    Step();
    EXPECT_THAT(log->calls, IsEmpty());
}

TEST_F(EventSystemTest, AFingerThatVanishesEndsWithoutAClick) {
    Button& button = MakeButton("a", {0, 0, 100, 100});
    script.TouchDown(1, {50, 50});
    Step();
    Input lost;  // an input that knows no fingers: the press vanishes without an end
    world.SetService<Input>(&lost);
    Step();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_THAT(log->calls, IsEmpty());
    // Puts the fixture's input back before `lost` goes out of scope, because the world outlives
    // this test body.
    world.SetService<Input>(&input);
}

TEST_F(EventSystemTest, ItKnowsWhetherThePointerIsOverTheInterface) {
    MakeButton("a", {0, 0, 100, 100});
    script.MouseMove({50, 50});
    Step();
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    script.MouseMove({500, 50});
    Step();
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, APressOnADestroyedButtonIsForgotten) {
    Button& button = MakeButton("a", {0, 0, 100, 100});
    script.TouchDown(1, {50, 50});
    Step();
    world.Destroy(button.GetGameObject());
    // A frame passes before the finger lifts, so the release comes when the button's object is
    // already gone.
    Step();
    script.TouchUp(1, {50, 50});
    Step();
    EXPECT_THAT(log->calls, IsEmpty());
}

}  // namespace
}  // namespace platform
