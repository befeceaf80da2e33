/*
 * Queues touch, mouse and key events in a script, steps a World whose frame backend polls them
 * into Input, and checks what Input reports for that frame. One Step consumes one frame of events,
 * so everything scripted between two Steps arrives together. Presses and releases are reported for
 * a single frame, while held state lasts until the release. A press and its release in the same
 * frame are spread over two frames so that a reader sees both. The last two tests use the script
 * and Input on their own, without a World.
 */
#include "platform/input/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A world whose frames poll scripted input, as the headless app runs it.
class InputTest : public ::testing::Test {
protected:
    InputTest() {}

    // Keeps the order of Touches, so a check on the result covers the order of the fingers as well
    // as their phases.
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> out;
        for (const Touch& t : input.Touches()) {
            out.push_back(t.phase);
        }
        return out;
    }

    // The order of these members matters: input holds a pointer to script, and the backend is
    // built from world and input. Members are destroyed in reverse, so each goes before what it
    // was built from.
    ScriptedInputSource script;
    Input input{&script};
    World world;
    platform::LogicOnlyFrameBackend frameBackend{world, input};
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    // One row is one Step. The position is where the finger ended up, and the delta is measured
    // from the previous frame, not from the previous event.
    struct Frame {
        const char* what;
        std::function<void(ScriptedInputSource&)> events;
        std::vector<TouchPhase> phases;
        glm::vec2 position;
        glm::vec2 delta;
    };
    const Frame frames[] = {
        {"down",
         [](auto& s) {
             s.TouchDown(7, {10, 20});
         },
         {TouchPhase::Began},
         {10, 20},
         {0, 0}},
        {"held", [](auto&) {}, {TouchPhase::Stationary}, {10, 20}, {0, 0}},
        {"moved twice",
         [](auto& s) {
             // Two moves in one frame merge into one: from (10, 20) by way of (15, 20) to (30, 25)
             // gives a delta of (20, 5).
             s.TouchMove(7, {15, 20});
             s.TouchMove(7, {30, 25});
         },
         {TouchPhase::Moved},
         {30, 25},
         {20, 5}},
        {"moved back to where it was",
         [](auto& s) {
             // The phase depends on the net movement. The finger went to (40, 40) and came back to
             // (30, 25), so the frame counts as Stationary with a zero delta.
             s.TouchMove(7, {40, 40});
             s.TouchMove(7, {30, 25});
         },
         {TouchPhase::Stationary},
         {30, 25},
         {0, 0}},
        {"up",
         [](auto& s) {
             // The release brings its own position, so an Ended touch can still have moved: 31 -
             // 30 gives the delta (1, 0).
             s.TouchUp(7, {31, 25});
         },
         {TouchPhase::Ended},
         {31, 25},
         {1, 0}},
        {"gone", [](auto&) {}, {}, {}, {}},
    };
    for (const Frame& f : frames) {
        f.events(script);
        world.Step();
        EXPECT_EQ(Phases(), f.phases) << f.what;
        // The last row has no touch left, and GetTouch(0) would have nothing to return.
        if (input.TouchCount() == 1) {
            EXPECT_EQ(input.GetTouch(0).fingerId, 7) << f.what;
            EXPECT_EQ(input.GetTouch(0).position, f.position) << f.what;
            EXPECT_EQ(input.GetTouch(0).deltaPosition, f.delta) << f.what;
        }
    }
}

// The release is held back for one frame so that Began can be seen. The move to (6, 5) is already
// part of the Began frame, and the delta of (2, 0) in the Ended frame counts from there to (8, 5).
TEST_F(InputTest, AQuickTapWithinOneFrameStillShowsBeganThenEnded) {
    script.TouchDown(1, {5, 5});
    script.TouchMove(1, {6, 5});
    script.TouchUp(1, {8, 5});
    world.Step();
    ASSERT_THAT(Phases(), ElementsAre(TouchPhase::Began));
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(6, 5));
    world.Step();
    ASSERT_THAT(Phases(), ElementsAre(TouchPhase::Ended));
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(8, 5));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(2, 0));
    world.Step();
    EXPECT_THAT(Phases(), IsEmpty());
}

TEST_F(InputTest, WhileThePointerIsCapturedOnlyItsHolderReadsTouchesButtonsAndBack) {
    // Only the addresses of these two serve as identities. Their values are equal, yet they are
    // separate objects and so count as different holders.
    const int dialog = 0;
    const int otherOverlay = 0;
    script.TouchDown(1, {5, 5});
    script.MouseDown({7, 7});
    script.KeyDown(Key::Escape);
    script.KeyDown(Key::P);
    // Taken before the Step, so the game's own queries miss the presses from their first frame on.
    input.CapturePointer(&dialog);
    world.Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_FALSE(input.GetMouseButton());
    // The back button goes with the pointer, so that it closes what covers the game.
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    // The holder reads through Captured with the same address it used for the capture.
    EXPECT_TRUE(input.Captured(&dialog).GetBackButtonDown());
    EXPECT_TRUE(input.GetKeyDown(Key::P)) << "other keys are not captured";
    ASSERT_EQ(input.Captured(&dialog).Touches().size(), 1u);
    EXPECT_TRUE(input.Captured(&dialog).GetMouseButtonDown());

    input.ReleasePointer(&otherOverlay);  // not the holder: nothing changes
    EXPECT_TRUE(input.IsPointerCaptured());
    input.ReleasePointer(&dialog);
    // No Step lies between the release and this check, so giving up the pointer takes effect at
    // once.
    EXPECT_TRUE(input.GetKey(Key::Escape)) << "still held, and the game reads it again";
    // The finger and the mouse button went down a frame ago, so the game gets them back as held
    // and sees no new press that belonged to the dialog.
    world.Step();
    ASSERT_EQ(input.TouchCount(), 1);  // the finger is still down and the game reads it again
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "it went down while the dialog held it";
}

// The order follows the time of going down, not the id: 4, 2, 9. A cancelled finger keeps its
// place for its last frame; after that the others move up.
TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    script.TouchDown(4, {1, 1});
    script.TouchDown(2, {2, 2});
    world.Step();
    script.TouchDown(9, {3, 3});
    script.TouchCancel(4, {1, 1});
    world.Step();
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(2).fingerId, 9);
    EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 9);
}

// A move or release without a down creates no touch, and a second down for the same finger neither
// restarts the touch nor moves it from (1, 1) to (50, 50).
TEST_F(InputTest, EventsForFingersThatAreNotDownAreIgnored) {
    script.TouchMove(3, {1, 1});
    script.TouchUp(3, {1, 1});
    world.Step();
    EXPECT_EQ(input.TouchCount(), 0);
    script.TouchDown(3, {1, 1});
    world.Step();
    script.TouchDown(3, {50, 50});  // a second down for a finger that is down
    world.Step();
    ASSERT_THAT(Phases(), ElementsAre(TouchPhase::Stationary));
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(1, 1));
}

// Here the release comes before the new down, so nothing is held back: for one frame the same id
// is listed twice, the old touch first.
TEST_F(InputTest, AFingerIdCanComeBackAfterItsTouchEnded) {
    script.TouchDown(0, {1, 1});
    world.Step();
    script.TouchUp(0, {1, 1});
    script.TouchDown(0, {9, 9});
    world.Step();
    ASSERT_THAT(Phases(), ElementsAre(TouchPhase::Ended, TouchPhase::Began));
    EXPECT_EQ(input.GetTouch(1).position, glm::vec2(9, 9));
    world.Step();
    EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Stationary));
}

TEST_F(InputTest, TheMouseButtonGoesDownIsHeldAndGoesUp) {
    struct Frame {
        std::function<void(ScriptedInputSource&)> events;
        // In the frame of the press both down and held are true; in the frame of the release only
        // up is.
        bool down, held, up;
        glm::vec3 position;
    };
    const Frame frames[] = {
        {[](auto& s) {
             s.MouseMove({3, 4});
         },
         false,
         false,
         false,
         {3, 4, 0}},
        {[](auto& s) {
             s.MouseDown({5, 6});
         },
         true,
         true,
         false,
         {5, 6, 0}},
        {[](auto& s) {
             s.MouseMove({7, 8});
         },
         false,
         true,
         false,
         {7, 8, 0}},
        {[](auto&) {}, false, true, false, {7, 8, 0}},
        {[](auto& s) {
             s.MouseUp({9, 9});
         },
         false,
         false,
         true,
         {9, 9, 0}},
        {[](auto&) {}, false, false, false, {9, 9, 0}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        f.events(script);
        world.Step();
        EXPECT_EQ(input.GetMouseButtonDown(), f.down) << "frame " << n;
        EXPECT_EQ(input.GetMouseButton(), f.held) << "frame " << n;
        EXPECT_EQ(input.GetMouseButtonUp(), f.up) << "frame " << n;
        EXPECT_EQ(input.MousePosition(), f.position) << "frame " << n;
        ++n;
    }
}

// Both events are polled in the first Step, but the release takes effect in the second, so
// GetMouseButton still reports the button as held in between.
TEST_F(InputTest, AClickWithinOneFrameIsDownInThatFrameAndUpInTheNext) {
    script.MouseDown({1, 1});
    script.MouseUp({1, 1});
    world.Step();
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.GetMouseButtonUp());
    world.Step();
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_TRUE(input.GetMouseButtonUp());
}

// A release of a button that is not down yields no up, and the other button stays held through it.
TEST_F(InputTest, MouseButtonsAreIndependent) {
    script.MouseDown({1, 1}, MouseButton::Secondary);
    world.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Secondary));
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Primary));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Primary));
    script.MouseUp({1, 1}, MouseButton::Primary);  // not down: ignored
    world.Step();
    EXPECT_FALSE(input.GetMouseButtonUp(MouseButton::Primary));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Secondary));
}

// KeysDown lists the keys that went down in this frame, each once and in order of pressing. It is
// empty in the next frame although P is still held.
TEST_F(InputTest, KeysGoDownOnceAndUpLater) {
    script.KeyDown(Key::Escape);
    script.KeyDown(Key::P);
    script.KeyDown(Key::P);  // a repeat while held
    world.Step();
    EXPECT_THAT(input.KeysDown(), ElementsAre(Key::Escape, Key::P));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::P));
    EXPECT_FALSE(input.GetKeyDown(Key::A));

    script.KeyUp(Key::Escape);
    world.Step();
    EXPECT_THAT(input.KeysDown(), IsEmpty());
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::P));

    world.Step();
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
}

// Works like the click: the up waits for the second frame, by which time the key no longer counts
// as held.
TEST_F(InputTest, AKeyPressedAndReleasedWithinOneFrameIsSeenDownThenUp) {
    script.KeyDown(Key::Space);
    script.KeyUp(Key::Space);
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    world.Step();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST(ScriptedInputSource, EachPollHandsOutOneFrameOfEvents) {
    ScriptedInputSource script;
    script.KeyDown(Key::A);
    script.KeyDown(Key::B);
    script.EndFrame();
    script.EndFrame();  // a frame without events
    script.KeyDown(Key::C);
    // The frames are {A, B}, an empty one and {C}. The last one counts although no EndFrame closed
    // it.
    EXPECT_EQ(script.PendingFrames(), 3u);

    auto poll = [&] {
        std::vector<InputEvent> events;
        script.Poll(events);
        std::vector<Key> keys;
        for (const InputEvent& e : events) {
            keys.push_back(e.key);
        }
        return keys;
    };
    EXPECT_THAT(poll(), ElementsAre(Key::A, Key::B));
    EXPECT_THAT(poll(), IsEmpty());
    EXPECT_THAT(poll(), ElementsAre(Key::C));
    // Polling a script that has run out gives a frame without events.
    EXPECT_THAT(poll(), IsEmpty());
    // After the queue ran dry, new events start a new frame.
    script.KeyDown(Key::D);
    EXPECT_THAT(poll(), ElementsAre(Key::D));
}

// Without a source, Poll still counts as a frame with no events, which turns the touch from Began
// into Stationary. BeginFrame takes the events directly, so no script is needed.
TEST(InputWithoutSource, StillAdvancesFrames) {
    Input input;
    input.BeginFrame({InputEvent::Touch(InputEventType::TouchDown, 1, {2, 2})});
    EXPECT_EQ(input.TouchCount(), 1);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
}  // namespace platform
