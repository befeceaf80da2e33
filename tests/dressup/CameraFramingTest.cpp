// Camera framing: each tab's marker (or the scene's own framing) and the linear glide to it.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "DressUpFixture.h"
#include "platform/base/Log.h"

namespace {

using game::GameDressUp;
using game::testing::DressUpRig;
using game::testing::GeneratedGroup;

// The scene's framing: (0, 0, -10), size 8.
const glm::vec3 kDefaultPos{0, 0, -10};
constexpr float kDefaultSize = 8.0f;

// Tabs by their framing.
enum Tab {
    kNoMarker,
    kMarkerA,          // (2, 3, -10), size 4
    kInactiveMarker,   // on an inactive object: not a marker
    kMarkerB,          // (-4, 1, -10), size 6
    kNearlyA,          // within the position tolerance of A, same size
    kNearlyAOtherSize  // within the position tolerance of A, size 4.5
};
const glm::vec3 kPosA{2, 3, -10};
const glm::vec3 kPosB{-4, 1, -10};
// 5e-6 off in y: a squared distance of 2.5e-11, below the 1e-10 tolerance.
const glm::vec3 kPosNearlyA{2, 3.000005f, -10};

class CameraFramingTest : public ::testing::Test {
protected:
    void Load(float durationSec) {
        rig.UsePresetDoll();
        rig.ScreenFields()["cameraTransitionDurationSec"] = durationSec;
        rig.SetGroups({
            GeneratedGroup::Items(1),
            GeneratedGroup::Items(1).Framed(kPosA, 4.0f),
            GeneratedGroup::Items(1).FramedByInactiveMarker({5, 5, -10}, 2.0f),
            GeneratedGroup::Items(1).Framed(kPosB, 6.0f),
            GeneratedGroup::Items(1).Framed(kPosNearlyA, 4.0f),
            GeneratedGroup::Items(1).Framed(kPosNearlyA, 4.5f),
        });
        platform::LogCapture quiet;  // a negative duration is a setup error
        ASSERT_TRUE(rig.Load());
    }
    GameDressUp& Screen() { return rig.Screen(); }
    glm::vec3 CameraPos() { return Screen().GetTransform().GetPosition(); }
    float CameraSize() { return Screen().GetComponent<platform::Camera>()->orthographicSize; }
    size_t RunningTasks() { return rig.world.Tasks().LiveCount(); }
    // Steps frames of `seconds` each.
    void StepFrames(int frames, double seconds) {
        rig.SetFrameSeconds(seconds);
        rig.Step(frames);
    }

    DressUpRig rig{DRESSUP_TEST_DATA};
};

TEST_F(CameraFramingTest, TheGlideMovesLinearlyFromTheNextFrameAndEndsExactlyOnTheTarget) {
    Load(1.0f);
    ASSERT_EQ(CameraPos(), kDefaultPos);

    Screen().SelectItemGroup(kMarkerA);
    // The first step runs inside the call with t = 0: the camera's own values written back.
    EXPECT_EQ(CameraPos(), kDefaultPos);
    EXPECT_EQ(CameraSize(), kDefaultSize);
    EXPECT_EQ(RunningTasks(), 1u);

    StepFrames(1, 0.25);
    EXPECT_EQ(CameraPos(), glm::vec3(0.5f, 0.75f, -10));
    EXPECT_EQ(CameraSize(), 7.0f);
    StepFrames(2, 0.25);
    EXPECT_EQ(CameraPos(), glm::vec3(1.5f, 2.25f, -10));
    EXPECT_EQ(CameraSize(), 5.0f);
    EXPECT_EQ(RunningTasks(), 1u);

    StepFrames(1, 0.25);  // game time reaches the end
    EXPECT_EQ(CameraPos(), kPosA);
    EXPECT_EQ(CameraSize(), 4.0f);
    EXPECT_EQ(RunningTasks(), 0u);
}

TEST_F(CameraFramingTest, TheLastWriteIsTheExactTargetWhateverTheFrameTimes) {
    Load(0.3f);
    Screen().SelectItemGroup(kNearlyAOtherSize);
    StepFrames(7, 0.07);
    EXPECT_EQ(RunningTasks(), 0u);
    EXPECT_EQ(CameraPos(), kPosNearlyA);
    EXPECT_EQ(CameraSize(), 4.5f);
}

TEST_F(CameraFramingTest, WithoutADurationTheCameraJumpsWithinTheCall) {
    struct Case {
        std::optional<float> durationSec;  // none: the scene leaves the field out
    };
    // A negative duration starts a glide whose end lies before its start: it ends at once. A
    // scene without a duration jumps too: the field has no designer value of its own.
    for (const Case c : {Case{0.0f}, Case{-1.0f}, Case{std::nullopt}}) {
        DressUpRig r(DRESSUP_TEST_DATA);
        r.UsePresetDoll();
        if (c.durationSec) {
            r.ScreenFields()["cameraTransitionDurationSec"] = *c.durationSec;
        } else {
            r.ScreenFields().erase("cameraTransitionDurationSec");
        }
        r.SetGroups({GeneratedGroup::Items(1), GeneratedGroup::Items(1).Framed(kPosB, 6.0f)});
        platform::LogCapture quiet;
        ASSERT_TRUE(r.Load());

        r.Screen().SelectItemGroup(1);

        const float shown = c.durationSec.value_or(999.0f);  // 999: left out
        EXPECT_EQ(r.Screen().GetTransform().GetPosition(), kPosB) << shown;
        EXPECT_EQ(r.Screen().GetComponent<platform::Camera>()->orthographicSize, 6.0f) << shown;
        EXPECT_EQ(r.world.Tasks().LiveCount(), 0u) << shown;
    }
}

TEST_F(CameraFramingTest, TabsWithoutAnActiveMarkerFrameTheScenesFraming) {
    Load(0.0f);
    for (Tab tab : {kNoMarker, kInactiveMarker}) {
        Screen().SelectItemGroup(kMarkerA);
        ASSERT_EQ(CameraPos(), kPosA);

        Screen().SelectItemGroup(tab);

        EXPECT_EQ(CameraPos(), kDefaultPos) << "tab " << tab;
        EXPECT_EQ(CameraSize(), kDefaultSize) << "tab " << tab;
    }
}

TEST_F(CameraFramingTest, AFramingWithinTheToleranceAndOfTheSameSizeStartsNoGlide) {
    Load(1.0f);
    Screen().SetCameraPosAndSize(kPosA, 4.0f);

    for (Tab tab : {kMarkerA, kNearlyA}) {
        Screen().SelectItemGroup(tab);
        EXPECT_EQ(RunningTasks(), 0u) << "tab " << tab;
        EXPECT_EQ(CameraPos(), kPosA) << "tab " << tab;
    }

    // Another size starts one, which also carries the nearly equal position to its end.
    Screen().SelectItemGroup(kNearlyAOtherSize);
    EXPECT_EQ(RunningTasks(), 1u);
    StepFrames(2, 0.25);
    EXPECT_EQ(CameraSize(), 4.25f);
    StepFrames(2, 0.25);
    EXPECT_EQ(CameraPos(), kPosNearlyA);
    EXPECT_EQ(CameraSize(), 4.5f);
}

TEST_F(CameraFramingTest, TwoQuickTabChangesEndOnTheSecondTabsFraming) {
    Load(1.0f);
    Screen().SelectItemGroup(kMarkerA);
    StepFrames(2, 0.25);
    Screen().SelectItemGroup(kMarkerB);
    EXPECT_EQ(RunningTasks(), 2u);

    StepFrames(2, 0.25);  // the first glide has ended
    EXPECT_EQ(RunningTasks(), 1u);
    StepFrames(2, 0.25);

    EXPECT_EQ(RunningTasks(), 0u);
    EXPECT_EQ(CameraPos(), kPosB);
    EXPECT_EQ(CameraSize(), 6.0f);
}

}  // namespace
