/*
 * Drives buttons with scripted touches, mouse input and direct calls, and checks their clicks,
 * their looks and how they share a finger with a scroll view. Input set on `script` takes effect
 * when `Step` runs the world for a frame; a click then runs the button's listeners, which leave
 * their names in `log->calls`. So the tests compare that list, in order, after stepping. The
 * second fixture keeps the first one's objects and adds a scroll view with a button of its own.
 */
#include "platform/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/base/Log.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

using testing::CallLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiTest;

// The button covers x 100 to 300 and y 100 to 200, from the bottom-left corner. A second one
// covers 500 to 600 both ways and has no listener, so it adds nothing to the log.
class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        log = &world.CreateObject("log").AddComponent<CallLog>();
        buttonObject = &Box(*canvasObject, "button", {100, 100, 200, 100});
        buttonObject->AddComponent<Image>();
        button = &buttonObject->AddComponent<Button>();
        // The method is called by the name that CallLog registers in Reflect; the empty last field
        // means no argument.
        button->onClick.push_back({Ref<Component>(log), "Hit", {}});
        Image& other = ImageBox(*canvasObject, "elsewhere", {500, 500, 100, 100});
        other.GetGameObject().AddComponent<Button>();
    }

    CallLog* log = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClicksWhenPressedAndReleasedOnIt) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        bool interactable;
        size_t clicks;
    };
    // {290, 190} is still inside the button, so a move of 180 pixels clicks here, with no scroll
    // view to take the drag. {150, 400} lies above it and {550, 550} on the other button.
    const Case cases[] = {
        {"down and up on it", {150, 150}, {150, 150}, true, 1},
        {"moved within it before the release", {110, 110}, {290, 190}, true, 1},
        {"released outside", {150, 150}, {150, 400}, true, 0},
        {"pressed outside, released on it", {150, 400}, {150, 150}, true, 0},
        {"released on another button", {150, 150}, {550, 550}, true, 0},
        {"not interactable", {150, 150}, {150, 150}, false, 0},
    };
    for (const Case& c : cases) {
        // The cases share one button and one log, so each must start with an empty list and set
        // `interactable` anew.
        log->calls.clear();
        button->interactable = c.interactable;
        script.TouchDown(0, c.down);
        Step();
        script.TouchMove(0, c.up);
        Step();
        script.TouchUp(0, c.up);
        Step();
        EXPECT_EQ(log->calls.size(), c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, TheMouseClicksLikeAFinger) {
    script.MouseDown({150, 150});
    Step();
    EXPECT_THAT(log->calls, IsEmpty());  // a click is down and up
    script.MouseUp({150, 150});
    Step();
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
    // Down and up within one frame still clicks once.
    script.MouseDown({150, 150});
    script.MouseUp({150, 150});
    // The extra frames would let a second, unwanted click show up in the log.
    Step(3);
    EXPECT_THAT(log->calls, ElementsAre("Hit", "Hit"));
}

TEST_F(ButtonTest, ACanceledTouchDoesNotClick) {
    script.TouchDown(0, {150, 150});
    Step();
    script.TouchCancel(0, {150, 150});
    Step();
    EXPECT_THAT(log->calls, IsEmpty());
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, ContentListenersRunFirstWithTheirArgumentThenCodeListeners) {
    button->onClick.push_back({Ref<Component>(log), "HitWith", Ref<GameObject>(buttonObject)});
    GameObject& owner = world.CreateObject("owner");
    button->AddListener(owner, [this] { log->calls.push_back("code"); });
    Tap({150, 150});
    EXPECT_THAT(log->calls, ElementsAre("Hit", "HitWith button", "code"));
}

TEST_F(ButtonTest, ACodeListenerDiesWithItsOwner) {
    GameObject& owner = world.CreateObject("owner");
    GameObject& other = world.CreateObject("other");
    button->AddListener(owner, [this] { log->calls.push_back("owner"); });
    // `other` stays alive, so only RemoveListener can account for this entry's absence, while
    // "owner" goes missing through the destroyed object.
    ListenerId removed = button->AddListener(other, [this] { log->calls.push_back("removed"); });
    button->RemoveListener(removed);
    world.Destroy(owner);
    Tap({150, 150});
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
}

TEST_F(ButtonTest, AListenerThatDestroysTheButtonEndsTheClickSafely) {
    GameObject& owner = world.CreateObject("owner");
    button->AddListener(owner, [this] { world.Destroy(*buttonObject); });
    button->AddListener(owner, [this] { log->calls.push_back("second"); });
    Tap({150, 150});
    // The button is destroyed in the middle of its own click, yet the listener after that one
    // still runs. The next tap finds no button and leaves the log as it was.
    EXPECT_THAT(log->calls, ElementsAre("Hit", "second"));
    EXPECT_EQ(world.Find("button"), nullptr);
    Tap({150, 150});
    EXPECT_THAT(log->calls, ElementsAre("Hit", "second"));
}

TEST_F(ButtonTest, AContentCallToAMissingMethodIsLoggedAndTheRestStillRun) {
    LogCapture capture;
    // Put at the front, so the "Hit" that follows proves that a failed call does not end the list.
    button->onClick.insert(button->onClick.begin(), {Ref<Component>(log), "Nope", {}});
    Tap({150, 150});
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
    EXPECT_TRUE(capture.Contains("Nope"));
}

TEST_F(ButtonTest, ACopyCallsWithItselfAsTheArgument) {
    button->onClick = {{Ref<Component>(log), "HitWith", Ref<GameObject>(buttonObject)}};
    // The listener's argument points at the copied object itself, so in the copy it points at the
    // copy, whose name is "button(Clone)". The log lies outside the copied object, so both buttons
    // still write to the same one.
    GameObject& copy = world.Instantiate(*buttonObject);
    copy.GetTransform().SetParentKeepingLocal(&canvasObject->GetTransform());
    // The copy now covers y 1000 to 1100, clear of the original, so the tap at 1050 reaches the
    // copy alone.
    copy.GetComponent<RectTransform>()->SetAnchoredPosition({100, 1000});
    Tap({150, 1050});
    EXPECT_THAT(log->calls, ElementsAre("HitWith button(Clone)"));
}

TEST_F(ButtonTest, TheTintShowsPressedAndDisabled) {
    EXPECT_EQ(button->CurrentTint(), button->normalColor);
    script.TouchDown(0, {150, 150});
    Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->pressedColor);
    script.TouchMove(0, {150, 400});  // off the button: no longer shown pressed
    Step();
    EXPECT_FALSE(button->IsPressed());
    script.TouchUp(0, {150, 400});
    Step();
    button->interactable = false;
    // Read without a step in between: the tint follows `interactable` at once.
    EXPECT_EQ(button->CurrentTint(), button->disabledColor);
}

// What the button's graphic shows, frame by frame, for each transition: the tint over the
// image's own colour, or the state's sprite instead of the image's own.
TEST_F(ButtonTest, TheGraphicShowsTheStateByTintOrSprite) {
    Image& image = *FindComponent<Image>(*buttonObject);
    Sprite& own = world.CreateAsset<Sprite>("own");
    Sprite& lit = world.CreateAsset<Sprite>("lit");
    Sprite& down = world.CreateAsset<Sprite>("down");
    Sprite& off = world.CreateAsset<Sprite>("off");
    image.sprite = Ref<Sprite>(&own);
    // Not white, so the image's own colour cannot be mistaken for the state tint, where white
    // means no tint.
    image.color = {1.0f, 0.5f, 0.5f, 1.0f};
    button->targetGraphic = Ref<Graphic>(&image);
    button->highlightedSprite = Ref<Sprite>(&lit);
    button->pressedSprite = Ref<Sprite>(&down);
    button->disabledSprite = Ref<Sprite>(&off);
    const Color pressed = button->pressedColor;
    const Color disabled = button->disabledColor;
    const Color none = Color::White();
    struct Frame {
        const char* what;
        std::function<void()> act;
        SelectionState state;
        Color tint;           // with ColorTint
        const Sprite* shown;  // with SpriteSwap
    };
    for (Transition transition : {Transition::ColorTint, Transition::SpriteSwap}) {
        SCOPED_TRACE(int(transition));
        button->transition = transition;
        // The previous pass ended with the button not interactable and switched off, so both are
        // restored first.
        button->interactable = true;
        button->SetEnabled(true);
        // The frames run in order and each builds on the one before. The mouse stays over the
        // button from "the mouse over it" on, so the last two show that Disabled wins over
        // Highlighted, and that a switched-off button shows Normal even while not interactable.
        const Frame frames[] = {
            {"pressed",
             [&] {
                 script.TouchDown(0, {150, 150});
             },
             SelectionState::Pressed, pressed, &down},
            {"moved off",
             [&] {
                 script.TouchMove(0, {150, 400});
             },
             SelectionState::Normal, none, &own},
            {"back on",
             [&] {
                 script.TouchMove(0, {150, 150});
             },
             SelectionState::Pressed, pressed, &down},
            {"lifted",
             [&] {
                 script.TouchUp(0, {150, 150});
             },
             SelectionState::Normal, none, &own},
            {"the mouse over it",
             [&] {
                 script.MouseMove({160, 160});
             },
             SelectionState::Highlighted, button->highlightedColor, &lit},
            {"made not interactable by code", [&] { button->interactable = false; },
             SelectionState::Disabled, disabled, &off},
            {"switched off", [&] { button->SetEnabled(false); }, SelectionState::Normal, none,
             &own},
        };
        for (const Frame& step : frames) {
            SCOPED_TRACE(step.what);
            step.act();
            Step();
            EXPECT_EQ(button->ShownState(), step.state);
            // Only the chosen transition may act: with ColorTint the image keeps drawing its own
            // sprite, with SpriteSwap its tint stays white.
            const bool tints = transition == Transition::ColorTint;
            EXPECT_EQ(image.stateTint, tints ? step.tint : none);
            EXPECT_EQ(image.DrawnSprite(), tints ? &own : step.shown);
            // The image's own settings are never touched.
            EXPECT_EQ(image.color, (Color{1.0f, 0.5f, 0.5f, 1.0f}));
            EXPECT_EQ(image.sprite.Get(), &own);
        }
        // Takes the mouse off the button, so the next pass does not start with it highlighted.
        script.MouseMove({900, 900});
        Step();
    }
}

// Three presses, one call: the second finds the button not interactable, the third finds its
// object inactive although `interactable` is true again.
TEST_F(ButtonTest, PressByCodeHonoursInteractable) {
    button->Press();
    button->interactable = false;
    button->Press();
    buttonObject->SetActive(false);
    button->interactable = true;
    button->Press();
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
}

// A button inside a scroll view: the drag threshold decides between a click and a scroll.
class ButtonInScrollViewTest : public ButtonTest {
protected:
    // The view covers y 700 to 1000, and its content is 3000 wide in a view of 1000, so it can
    // scroll sideways. The item stands at x 100 to 200 and y 800 to 900 on the screen, around the
    // {150, 850} where the drags begin.
    ButtonInScrollViewTest() {
        GameObject& view = Box(*canvasObject, "view", {0, 700, 1000, 300});
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& content = Box(view, "content", {0, 0, 3000, 300});
        scroll->content = Ref<RectTransform>(content.GetComponent<RectTransform>());
        scroll->vertical = false;
        Box(content, "item", {100, 100, 100, 100}).AddComponent<Image>();
        item = &world.Find("item")->AddComponent<Button>();
        item->onClick.push_back({Ref<Component>(log), "Hit", {}});
    }
    ScrollRect* scroll = nullptr;
    Button* item = nullptr;
};

TEST_F(ButtonInScrollViewTest, MovingLessThanTheThresholdStillClicks) {
    // Nine pixels in steps of three, one short of the ten that start a drag in the next test.
    Drag({150, 850}, {159, 850}, 3);
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ButtonInScrollViewTest, MovingTheThresholdScrollsInsteadOfClicking) {
    Drag({150, 850}, {100, 850}, 5);  // the first step of 10 pixels starts the drag
    EXPECT_THAT(log->calls, IsEmpty());
    EXPECT_FALSE(item->IsPressed());
    // The item's left edge began at 100, so a smaller x means that the content moved left with the
    // finger.
    EXPECT_LT(item->GetGameObject().GetComponent<RectTransform>()->GetScreenRect().x, 100.0f);
}

TEST_F(ButtonInScrollViewTest, TheThresholdIsTheEventSystems) {
    eventSystem->pixelDragThreshold = 30;
    // The finger moves 25 pixels in steps of five and lifts at 175, still over the item, so the
    // threshold alone decides. Below 30 it clicks.
    Drag({150, 850}, {175, 850}, 5);
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
    eventSystem->pixelDragThreshold = 20;
    Drag({150, 850}, {175, 850}, 5);
    // With a threshold of 20 the same movement becomes a drag, so the single "Hit" is the one left
    // from the first drag.
    EXPECT_THAT(log->calls, ElementsAre("Hit"));
}

}  // namespace
}  // namespace platform
