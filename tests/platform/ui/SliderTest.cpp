/*
 * Exercises a Slider both from code and through scripted touches, and checks its value, the change
 * notifications, and the anchors it gives its fill and handle. The fixture registers a CallLog as
 * a listener by method name, while some tests add a lambda as well, so both kinds of listener are
 * compared. The slider spans 100 to 500 on screen along both axes, and a pointer's place in that
 * span sets the value. Changes made through SetValueWithoutNotify must not reach the log.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace platform {
namespace {

using testing::CallLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiTest;

// A 400 x 400 slider at (100, 100) with a fill and a 20 unit wide handle.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        GameObject& sliderObject = Box(*canvasObject, "slider", {100, 100, 400, 400});
        sliderObject.AddComponent<Image>();
        slider = &sliderObject.AddComponent<Slider>();
        GameObject& fillArea = Box(sliderObject, "fillArea", {0, 0, 400, 400});
        fill = &world.CreateObject("fill", &fillArea).AddComponent<RectTransform>();
        // A zero size delta makes the fill cover exactly the area between its anchors, so the
        // slider can size it by moving the anchors alone. The handle's 20 is a width added around
        // its anchor.
        fill->SetSizeDelta({0, 0});
        GameObject& handleArea = Box(sliderObject, "handleArea", {0, 0, 400, 400});
        handle = &world.CreateObject("handle", &handleArea).AddComponent<RectTransform>();
        handle->SetSizeDelta({20, 0});
        slider->fillRect = Ref<RectTransform>(fill);
        slider->handleRect = Ref<RectTransform>(handle);
        log = &world.CreateObject("log").AddComponent<CallLog>();
        // The name must match the one CallLog::Reflect registers, since the method is looked up by
        // it.
        slider->onValueChanged.push_back({Ref<Component>(log), "Value", {}});
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    CallLog* log = nullptr;
};

TEST_F(SliderTest, TheValueStaysInItsRange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every comparison and would slip through an ordinary clamp, so it has its own case
    // and gives 0. A reversed range such as 1 to 0 still clamps to its two ends, and an empty one,
    // 5 to 5, gives 5.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f}, {0, 1, false, -3, 0},           {0, 1, false, 7, 1},
        {0, 2, false, 1.5f, 1.5f}, {-1, 1, false, -0.25f, -0.25f}, {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},    {0, 10, true, 12, 10},          {0, 1, false, nan, 0},
        {1, 0, false, 2, 1},       {1, 0, false, -2, 0},           {5, 5, false, 9, 5},
    };
    for (const Case& c : cases) {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->GetValue(), c.value) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(SliderTest, ListenersHearEveryChangeOnceWithTheNewValue) {
    std::vector<float> fromCode;
    GameObject& owner = world.CreateObject("owner");
    slider->AddListener(owner, [&](float v) { fromCode.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);  // no change
    slider->SetValue(2.0f);  // clamped to 1
    slider->SetValue(1.0f);  // no change
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_THAT(log->values, ElementsAre(0.5f, 1.0f));
    EXPECT_THAT(fromCode, ElementsAre(0.5f, 1.0f));
    EXPECT_EQ(slider->GetValue(), 0.2f);

    // Destroying the owner ends the lambda's subscription, while the log, which sits on another
    // object, goes on receiving.
    world.Destroy(owner);
    slider->SetValue(0.3f);
    EXPECT_THAT(fromCode, ElementsAre(0.5f, 1.0f));
    EXPECT_THAT(log->values, ElementsAre(0.5f, 1.0f, 0.3f));
}

TEST_F(SliderTest, ChangingTheRangeClampsTheValueAndNotifies) {
    slider->SetValueWithoutNotify(0.8f);
    // Lowering the maximum pushes 0.8 down to 0.5 and is reported. Raising the minimum to 0.1
    // leaves 0.5 in range, so it adds no entry.
    slider->SetMaxValue(0.5f);
    slider->SetMinValue(0.1f);
    EXPECT_THAT(log->values, ElementsAre(0.5f));
    // The colour picker's reset: maximum 2, minimum 0, value 1, each notifying on change.
    slider->SetMaxValue(2.0f);
    slider->SetMinValue(0.0f);
    // The maximum has to be raised before this: while it was 0.5, setting 1 would have been
    // clamped to 0.5 and reported nothing.
    slider->SetValue(1.0f);
    EXPECT_THAT(log->values, ElementsAre(0.5f, 1.0f));
    EXPECT_EQ(slider->GetNormalizedValue(), 0.5f);
}

TEST_F(SliderTest, AnOutOfRangeValueFromContentIsClampedQuietly) {
    GameObject& loaded = world.CreateDetached("loaded");
    Slider& fresh = loaded.AddComponent<Slider>();
    // Writing through the reflected field bypasses SetValue, so 4 lies outside the range until the
    // slider brings it down to 1. The listener is attached before the spawn so that a notification
    // during it would be caught.
    const FieldInfo* value = ClassOf<Slider>().FindField("value");
    ASSERT_NE(value, nullptr);
    *static_cast<float*>(value->AddressIn(fresh)) = 4.0f;
    fresh.onValueChanged.push_back({Ref<Component>(log), "Value", {}});
    world.Spawn(loaded);
    EXPECT_EQ(fresh.GetValue(), 1.0f);
    EXPECT_THAT(log->values, IsEmpty());
}

TEST_F(SliderTest, ThePointerSetsTheValueInEachDirection) {
    struct Case {
        SliderDirection direction;
        glm::vec2 press;
        float value;
        glm::vec2 fillMin, fillMax;
        glm::vec2 handleAnchor;  // anchorMin along the slider's axis
    };
    // A press at 200 is (200 - 100) / 400 = 0.25 along the axis. The reversed directions read it
    // as 0.75 and fill from 0.25 to the far end, but the handle's anchor stays at 0.25, under the
    // finger.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {200, 300}, 0.25f, {0, 0}, {0.25f, 1}, {0.25f, 0}},
        {SliderDirection::RightToLeft, {200, 300}, 0.75f, {0.25f, 0}, {1, 1}, {0.25f, 0}},
        {SliderDirection::BottomToTop, {300, 200}, 0.25f, {0, 0}, {1, 0.25f}, {0, 0.25f}},
        {SliderDirection::TopToBottom, {300, 200}, 0.75f, {0, 0.25f}, {1, 1}, {0, 0.25f}},
    };
    for (const Case& c : cases) {
        slider->direction = c.direction;
        // Starting from 0.5 keeps the handle around 300, away from the press at 200, so the tap
        // counts as a jump and not as a grab.
        slider->SetValueWithoutNotify(0.5f);
        log->values.clear();
        Tap(c.press);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << int(c.direction);
        EXPECT_THAT(log->values, ElementsAre(c.value)) << int(c.direction);
        EXPECT_EQ(fill->GetAnchorMin(), c.fillMin) << int(c.direction);
        EXPECT_EQ(fill->GetAnchorMax(), c.fillMax) << int(c.direction);
        EXPECT_EQ(handle->GetAnchorMin(), c.handleAnchor) << int(c.direction);
    }
}

TEST_F(SliderTest, DraggingFollowsThePointerFromTheFirstPixel) {
    script.TouchDown(0, {200, 300});
    Step();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    script.TouchMove(0, {204, 300});  // below the drag threshold: a slider follows anyway
    Step();
    // Four pixels of 400 add 0.01.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.26f);
    script.TouchMove(0, {700, 300});  // past the end
    Step();
    EXPECT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(fill->GetScreenRect(), (Rect{100, 100, 400, 400}));
    script.TouchUp(0, {700, 300});
    Step();
    EXPECT_THAT(log->values, ElementsAre(0.25f, 0.26f, 1.0f));
}

TEST_F(SliderTest, GrabbingTheHandleKeepsWhereItWasGrabbed) {
    slider->SetValueWithoutNotify(0.5f);  // handle from x 290 to 310
    EXPECT_EQ(handle->GetScreenRect(), (Rect{290, 100, 20, 400}));
    // The grab is 5 units right of the handle's centre at 300, and that offset is kept. At 345 the
    // centre is 340, giving 240 / 400 = 0.6; without the offset the press alone would have moved
    // the value to 0.5125.
    script.TouchDown(0, {305, 300});
    Step();
    EXPECT_EQ(slider->GetValue(), 0.5f);
    script.TouchMove(0, {345, 300});
    Step();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    script.TouchUp(0, {345, 300});
    Step();
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    Drag({200, 300}, {400, 300}, 4);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_THAT(log->values, IsEmpty());
}

TEST_F(SliderTest, WholeNumbersSnapWhileDragging) {
    slider->SetMaxValue(4.0f);
    slider->SetWholeNumbers(true);
    // The press lands on the centre of the handle at value 0, so there is no grab offset. The end
    // point gives 230 / 400 * 4 = 2.3, which snaps to 2; the steps between must be whole too.
    Drag({100, 300}, {330, 300}, 10);
    EXPECT_EQ(slider->GetValue(), 2.0f);
    for (float v : log->values) {
        EXPECT_EQ(v, std::round(v));
    }
}

}  // namespace
}  // namespace platform
