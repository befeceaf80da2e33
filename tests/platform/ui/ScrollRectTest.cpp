/*
 * Drives a horizontal ScrollRect through scripted touches and direct setters, stepping the world
 * frame by frame and reading the result from the content's anchoredPosition. The fixture's content
 * is 2000 units wider than its view, so x runs from 0 at the start to -2000 at the end. The tests
 * cover the mapping to normalized positions, dragging, gliding after a release, and what happens
 * past the ends. Expected motion is recomputed here from the fixed frame duration, so the numbers
 * hold only while one step equals kFrame.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace platform {
namespace {

using testing::UiTest;

constexpr float kFrame = 1.0f / 60.0f;  // the test world's fixed frame duration

// A horizontal list: a 1000 x 400 view at (40, 700) holding content 3000 units wide, whose
// anchoredPosition.x is where its left edge is relative to the view's.
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        GameObject& view = Box(*canvasObject, "view", {40, 700, 1000, 400});
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& contentObject = Box(view, "content", {0, 0, 3000, 400});
        content = contentObject.GetComponent<RectTransform>();
        scroll->content = Ref<RectTransform>(content);
    }

    float ContentX() { return content->GetAnchoredPosition().x; }
    // The touch helpers queue one event and then run a frame, so the checks that follow see it
    // already handled and two events never share a frame.
    void Press(glm::vec2 at) {
        script.TouchDown(0, at);
        Step();
    }
    void MoveTo(glm::vec2 at) {
        script.TouchMove(0, at);
        Step();
    }
    void Release(glm::vec2 at) {
        script.TouchUp(0, at);
        Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionsPlaceTheContent) {
    struct Case {
        float normalized;
        float contentX;
    };
    // The travel is 3000 - 1000 = 2000 units and x is minus the normalized position times that, so
    // 0.25 gives -500.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, -500.0f}, {0.5f, -1000.0f}, {1.0f, -2000.0f}};
    for (const Case& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_FLOAT_EQ(ContentX(), c.contentX) << c.normalized;
        EXPECT_FLOAT_EQ(scroll->GetHorizontalNormalizedPosition(), c.normalized);
    }
    // Past the ends the position reads past 0 or 1.
    content->SetAnchoredPosition({200, 0});
    // The content's left edge is 200 units inside the view, which reads as -200 / 2000 = -0.1; the
    // getter does not clamp.
    EXPECT_FLOAT_EQ(scroll->GetHorizontalNormalizedPosition(), -0.1f);
    // Content no larger than the view reads 0 until it is moved off its start.
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.0f);
    // Content and view are both 400 high, so there is no travel to divide by. The position can
    // then only say which side of the start the content is on, and 30 units below reads 1.
    content->SetAnchoredPosition({0, -30});
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, AVerticalListReadsOneAtItsTop) {
    // A column anchored to the view's top edge, 1200 units tall.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({1000, 1200});
    // With anchors and pivot at the top, y = 0 lines up the top edges. The travel is 1200 - 400 =
    // 800 and y is (1 - position) * 800, so 0 gives 800 and 0.5 gives 400.
    content->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 800.0f);  // its bottom at the view's
    scroll->SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 400.0f);
}

TEST_F(ScrollRectTest, SettingAPositionStopsTheMotionAlongThatAxis) {
    scroll->SetVelocity({-300, 50});
    // Moving the content along x clears the x velocity and leaves the 50 along y alone.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(0, 50));
    scroll->SetVelocity({-300, 50});
    scroll->SetHorizontalNormalizedPosition(0.5f);  // already there: nothing changes
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(-300, 50));
}

TEST_F(ScrollRectTest, TheContentFollowsTheFingerOnceItPassesTheDragThreshold) {
    Press({500, 900});
    MoveTo({491, 900});  // 9 pixels: not yet a drag
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(ContentX(), 0.0f);
    MoveTo({490, 900});  // 10 pixels: the drag starts here, without a jump
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_EQ(ContentX(), 0.0f);
    for (float x = 470; x >= 290; x -= 20) {
        MoveTo({x, 900});
        // The drag is measured from 490, where the threshold was passed, and not from the press at
        // 500: a finger at 470 puts the content at -20.
        EXPECT_FLOAT_EQ(ContentX(), x - 490.0f);
    }
    Release({290, 900});
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, VelocityFollowsTheDragAndDecaysAfterTheRelease) {
    scroll->vertical = false;
    Press({900, 900});
    for (int i = 1; i <= 40; ++i) {
        MoveTo({900.0f - 20.0f * float(i), 900});  // 20 pixels a frame: 1200 a second
    }
    EXPECT_NEAR(scroll->GetVelocity().x, -1200.0f, 12.0f);
    EXPECT_EQ(scroll->GetVelocity().y, 0.0f);

    Release({100, 900});
    // 0.135 is the share of the velocity left after one second. Raised to the frame duration it
    // becomes the factor for one frame, about 0.967, so 1200 drops to roughly 1161 in the first
    // step.
    const float perFrame = std::pow(0.135f, kFrame);
    float velocity = scroll->GetVelocity().x;
    float x = ContentX();
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_NEAR(scroll->GetVelocity().x, velocity * perFrame, 0.01f);
        velocity = scroll->GetVelocity().x;
        // The velocity decays before the content moves, so the step uses the new velocity.
        // Re-reading both values each round keeps small errors from adding up over the 30 frames.
        EXPECT_NEAR(ContentX(), x + velocity * kFrame, 0.01f);
        x = ContentX();
    }
    // It slows to a stop, having glided about v / ln(1 / 0.135) units.
    Step(300);
    // Decay alone would still leave about 0.02 units a second after these 330 frames, so an exact
    // zero needs a cut-off. The glide covers about 600 units from near -780, well short of -2000,
    // so the end of the list plays no part.
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(0.0f));
    float stopped = ContentX();
    Step();
    EXPECT_EQ(ContentX(), stopped);
}

TEST_F(ScrollRectTest, AddedVelocityAccumulatesAndMovesTheContent) {
    std::vector<glm::vec2> reported;
    GameObject& owner = world.CreateObject("listener");
    scroll->AddListener(owner, [&](glm::vec2 p) { reported.push_back(p); });
    scroll->SetHorizontalNormalizedPosition(0.5f);
    scroll->SetVelocity(scroll->GetVelocity() + glm::vec2(-500, 0));
    scroll->SetVelocity(scroll->GetVelocity() + glm::vec2(-500, 0));
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(-1000, 0));
    // One frame turns -1000 into about -967, which moves the content 16.1 units to -1016.1, or
    // 0.508 normalized. The listener hears a single report, although both the setter above and
    // this step moved the content.
    Step();
    float velocity = -1000.0f * std::pow(0.135f, kFrame);
    EXPECT_NEAR(scroll->GetVelocity().x, velocity, 0.01f);
    EXPECT_NEAR(ContentX(), -1000.0f + velocity * kFrame, 0.01f);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].x, (1000.0f - velocity * kFrame) / 2000.0f, 1e-5f);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsWhenReleased) {
    scroll->inertia = false;
    scroll->SetVelocity({-800, 0});
    // Without inertia the step discards the velocity before it can move the content, so x stays
    // exactly 0.
    Step();
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(ContentX(), 0.0f);
}

TEST_F(ScrollRectTest, PullingPastTheStartDependsOnTheMovementType) {
    struct Case {
        ScrollMovementType type;
        float duringDrag;  // the content's x while pulled 180 units to the right
    };
    // Elastic: the content moves less and less the farther it is pulled.
    const float rubber = (1.0f - 1.0f / (180.0f * 0.55f / 1000.0f + 1.0f)) * 1000.0f;
    // The rubber value is 0.099 / 1.099 * 1000, about 90, or half of what the finger travels. The
    // pull is 180 because the drag starts at 520 and ends at 700.
    const Case cases[] = {
        {ScrollMovementType::Elastic, rubber},
        {ScrollMovementType::Clamped, 0.0f},
        {ScrollMovementType::Unrestricted, 180.0f},
    };
    for (const Case& c : cases) {
        content->SetAnchoredPosition({0, 0});
        scroll->movementType = c.type;
        Press({500, 900});
        MoveTo({520, 900});  // starts the drag
        MoveTo({700, 900});
        EXPECT_NEAR(ContentX(), c.duringDrag, 0.01f) << int(c.type);
        Release({700, 900});
        Step(60);
        // Sixty steps are one second. The elastic case gets half a unit of slack after the first
        // second and a thousandth after the next.
        float afterASecond = ContentX();
        Step(60);
        switch (c.type) {
            case ScrollMovementType::Elastic:
                EXPECT_NEAR(afterASecond, 0.0f, 0.5f);  // sprang back
                EXPECT_NEAR(ContentX(), 0.0f, 1e-3f);
                break;
            case ScrollMovementType::Clamped:
                EXPECT_EQ(afterASecond, 0.0f);
                break;
            case ScrollMovementType::Unrestricted:
                EXPECT_GE(afterASecond, 180.0f);  // stays out, gliding on
                break;
        }
    }
}

TEST_F(ScrollRectTest, AnElasticViewSpringsBackWithoutOvershooting) {
    // Starting 300 units past the start with no velocity, the content must move back or stand
    // still in each frame and never cross 0.
    content->SetAnchoredPosition({300, 0});
    float previous = ContentX();
    for (int i = 0; i < 40; ++i) {
        Step();
        EXPECT_LE(ContentX(), previous);
        EXPECT_GE(ContentX(), 0.0f);
        previous = ContentX();
    }
    EXPECT_LT(ContentX(), 1.0f);
}

TEST_F(ScrollRectTest, AClampedViewStopsAtItsEndWhileGliding) {
    scroll->movementType = ScrollMovementType::Clamped;
    scroll->SetHorizontalNormalizedPosition(0.9f);
    // From -1800 there are 200 units left. At about 48 units in the first frame and slightly less
    // in the following ones, the end is reached in the fifth, so most of the 30 steps test that it
    // holds.
    scroll->SetVelocity({-3000, 0});
    Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -2000.0f);
    EXPECT_FLOAT_EQ(scroll->GetHorizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, ADisabledAxisDoesNotMove) {
    scroll->vertical = false;
    // The content is now 1600 units taller than the view, so y stays at 0 because the axis is off
    // and not for want of room.
    content->SetSizeDelta({3000, 2000});
    Press({500, 900});
    MoveTo({480, 880});
    MoveTo({400, 800});
    EXPECT_FLOAT_EQ(ContentX(), -80.0f);
    EXPECT_EQ(content->GetAnchoredPosition().y, 0.0f);
    Release({400, 800});
}

TEST_F(ScrollRectTest, AFingerOnAGlidingListStopsIt) {
    scroll->SetHorizontalNormalizedPosition(0.5f);
    scroll->SetVelocity({-900, 0});
    Step();
    Press({500, 900});
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(0.0f));
    // A finger that rests without moving starts no drag, yet the content must stay put for as long
    // as it is down.
    float held = ContentX();
    Step(5);
    EXPECT_EQ(ContentX(), held);
}

}  // namespace
}  // namespace platform
