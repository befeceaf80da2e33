// The frame-rate overlay, its desktop key, and the rotator.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CallbackFrameBackend.h"
#include "diagnostics/DesktopKeyToggle.h"
#include "diagnostics/FpsDisplay.h"
#include "effects/AxisRotator.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/ui/GUI.h"

namespace {

using game::AxisRotator;
using game::DesktopKeyToggle;
using game::FpsDisplay;
using platform::GameObject;
using platform::ManualTimeSource;
using platform::World;

// Checks the frame-rate overlay, the key that switches it and the rotator in worlds whose time
// moves by a set amount per step. The timed tests choose a frame length, step the world and
// compare the outcome with a rate or rotation worked out by hand; the key tests add scripted input
// on the same clock. `clock` points into the time source handed to the world, so it is valid only
// while the world lives. It is declared before `world` because the world's initializer assigns it;
// in the reverse order its null default would overwrite the pointer.
struct Clocked : ::testing::Test {
    ManualTimeSource* clock = nullptr;
    World world{[this] {
        auto source = std::make_unique<ManualTimeSource>(0.125);
        clock = source.get();
        return source;
    }()};

    // One frame of `seconds`.
    void Frame(double seconds) {
        // The length is set before the step so that it applies to this very frame, and it stays in
        // force for later steps.
        clock->SetFrameDuration(seconds);
        world.Step();
    }
};

using FrameRate = Clocked;

TEST_F(FrameRate, AWindowClosesAfterAtLeastItsIntervalAndGivesTheTruncatedRate) {
    struct Case {
        int frames;
        // The rate is frames over elapsed time with the fraction dropped: 12 / 0.25 = 48, and 7 /
        // 0.21 = 33.3 gives 33.
        double window;
        int fps;
    };
    // Short frames, then a long last one that closes the window at exactly its length.
    const Case cases[] = {{12, 0.25, 48}, {7, 0.21, 33}};
    for (const Case& c : cases) {
        // Each case needs a new world because the first window is measured from game time zero.
        World fresh{std::make_unique<ManualTimeSource>(0.01)};
        auto* source = static_cast<ManualTimeSource*>(&fresh.GetTimeSource());
        FpsDisplay& display = fresh.CreateObject("Fps").AddComponent<FpsDisplay>();
        for (int i = 0; i < c.frames - 1; ++i) {
            fresh.Step();
        }
        EXPECT_EQ(display.GetFps(), 0) << "shows 0 until the first window closes";
        // The short frames have used 0.11 s of the first case, so its last frame lasts 0.14 s.
        source->SetFrameDuration(c.window - 0.01 * (c.frames - 1));
        fresh.Step();
        EXPECT_EQ(display.GetFps(), c.fps) << c.frames << " frames in " << c.window << " s";
    }
}

TEST_F(FrameRate, TheFirstWindowRunsFromGameTimeZero) {
    Frame(0.125);
    FpsDisplay& display = world.CreateObject("Fps").AddComponent<FpsDisplay>();
    // Measured from the overlay's creation, only 0.125 s would have passed, too little to close a
    // window.
    Frame(0.125);  // its first frame, at 0.25 s: one frame counted over 0.25 s
    EXPECT_EQ(display.GetFps(), 4);
}

TEST_F(FrameRate, APausedGameClosesNoWindowAndKeepsTheRate) {
    FpsDisplay& display = world.CreateObject("Fps").AddComponent<FpsDisplay>();
    GameObject& spinner = world.CreateObject("Spinner");
    AxisRotator& rotator = spinner.AddComponent<AxisRotator>();
    rotator.Axis = {0, 0, 90};
    Frame(0.125);
    Frame(0.125);
    ASSERT_EQ(display.GetFps(), 8);
    const glm::quat turned = spinner.GetTransform().GetLocalRotation();
    world.SetTimeScale(0.0);
    // These frames add up to one second of unscaled time; an overlay counting that would move to
    // about 20.
    for (int i = 0; i < 20; ++i) {
        Frame(0.05);
    }
    EXPECT_EQ(display.GetFps(), 8);
    // A quaternion and its negative are the same rotation, hence the absolute value: near 1 means
    // no turn.
    EXPECT_GT(std::abs(glm::dot(spinner.GetTransform().GetLocalRotation(), turned)), 1 - 1e-6f)
        << "the rotator stands still";
}

TEST(FrameRateLabel, IsTheBottomTenthOfTheScreenInWhite) {
    struct Case {
        int width, height;
        float top, bandHeight;
    };
    // The band is the height divided by ten, rounded down, and the top is what remains: 1917 gives
    // 191 and 1726. Below ten pixels the band is empty and starts at the bottom edge.
    const Case cases[] = {{1080, 1920, 1728, 192}, {1080, 1917, 1726, 191}, {9, 9, 9, 0}};
    for (const Case& c : cases) {
        const FpsDisplay::Label label = FpsDisplay::LabelFor(c.width, c.height);
        EXPECT_EQ(label.position, (platform::Rect{0, c.top, float(c.width), c.bandHeight}))
            << c.height;
        EXPECT_EQ(label.style.fontSize, int(c.bandHeight)) << c.height;
        EXPECT_EQ(label.style.alignment, platform::TextAnchor::UpperLeft);
        EXPECT_EQ(label.style.textColor, platform::Color::White());
    }
}

TEST_F(FrameRate, OnGuiDrawsTheRateOnTheScreen) {
    world.GetScreen().SetSize(1080, 1920);
    world.CreateObject("Fps").AddComponent<FpsDisplay>();
    platform::GuiDrawList& labels = world.Storage<platform::GuiDrawList>();
    // Without the clearing, the second frame's label would join the first and the count would be
    // 2.
    testsupport::CallbackFrameBackend platform(world, {.drawFrame = [&] { labels.Clear(); }});
    Frame(0.125);
    ASSERT_EQ(labels.Labels().size(), 1u);
    EXPECT_EQ(labels.Labels()[0].text, "FPS:0");
    Frame(0.125);
    ASSERT_EQ(labels.Labels().size(), 1u);
    EXPECT_EQ(labels.Labels()[0].text, "FPS:8");
    EXPECT_EQ(labels.Labels()[0].position, (platform::Rect{0, 1728, 1080, 192}));
}

struct KeyToggle : Clocked {
    platform::ScriptedInputSource keys;
    platform::Input input{&keys};
    platform::DeviceIdentity identity;
    FpsDisplay* display = nullptr;
    std::unique_ptr<testsupport::CallbackFrameBackend> platform_;

    KeyToggle() {
        world.SetService(&input);
        world.SetService(&identity);
        // Polling at the start of each frame lets the toggle see that frame's scripted keys during
        // the step.
        platform_ = std::make_unique<testsupport::CallbackFrameBackend>(
            world,
            testsupport::CallbackFrameBackend::Steps{.beginFrame = [this] { input.Poll(); }});
        GameObject& object = world.CreateObject("Diagnostics");
        display = &object.AddComponent<FpsDisplay>();
        object.AddComponent<DesktopKeyToggle>().target =
            platform::Ref<platform::Component>(display);
    }
    void Press(platform::Key key) {
        keys.KeyDown(key);
        // Ending the scripted frame here puts the release in the next one, so two steps play the
        // whole press and the key is up again before another.
        keys.EndFrame();
        keys.KeyUp(key);
        world.Step();
        world.Step();
    }
};

TEST_F(KeyToggle, TheKeySwitchesTheOverlayOnADesktopOnly) {
    world.Step();
    Press(platform::Key::F3);
    EXPECT_FALSE(display->IsEnabled());
    Press(platform::Key::F2);
    EXPECT_FALSE(display->IsEnabled()) << "another key";
    Press(platform::Key::F3);
    EXPECT_TRUE(display->IsEnabled());
    identity.SetPlatform(platform::DevicePlatform::Android);
    Press(platform::Key::F3);
    EXPECT_TRUE(display->IsEnabled()) << "a phone has no keyboard";
}

using Rotator = Clocked;

// Each frame turns by Axis times smooth times the frame length: 90 * 1 * 0.125 = 11.25 degrees, or
// 90 after eight frames. A turn about the world's y would send the z axis to +x instead, so the
// quarter turn at the start tells the two apart.
TEST_F(Rotator, TurnsAtItsRateAboutItsOwnAxes) {
    struct Case {
        float smooth;
        glm::vec3 forward;  // where the object's own z axis points after one second
    };
    // The object starts turned a quarter about z, so its own y axis is the world's -x: a turn
    // about its own y takes its z axis towards the world's y.
    const Case cases[] = {{1.0f, {0, 1, 0}}, {2.0f, {0, 0, -1}}, {0.0f, {0, 0, 1}}};
    for (const Case& c : cases) {
        GameObject& object = world.CreateObject("Spinner");
        object.GetTransform().SetLocalRotation(platform::Transform::EulerRotation({0, 0, 90}));
        AxisRotator& rotator = object.AddComponent<AxisRotator>();
        rotator.Axis = {0, 90, 0};
        rotator.smooth = c.smooth;
        for (int i = 0; i < 8; ++i) {
            Frame(0.125);
        }
        const glm::vec3 forward = object.GetTransform().GetRotation() * glm::vec3(0, 0, 1);
        EXPECT_LT(glm::distance(forward, c.forward), 1e-4f) << "smooth " << c.smooth;
        world.Destroy(object);
    }
}

}  // namespace
