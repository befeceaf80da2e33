/*
 * Runs an Animator inside a World whose clock moves 1/8 s per Step, and checks how a change of
 * flag reaches the bound properties. A test usually adds bindings with Bind, flips a flag with
 * SetBool, lets time pass with Frames and compares the property with a value worked out by hand.
 * The durations used are whole numbers of frames, so progress falls on exact fractions such as 1/2
 * and 3/4. The last test builds its own animator on a template instead, to follow a binding
 * through Instantiate.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

// Frames of 1/8 s, so that sums of frame durations are exact.
constexpr double kFrame = 0.125;

class AnimatorBindings : public ::testing::Test {
protected:
    // The card lives in the world and the animator on the card, so the members must stay declared
    // in this order: the references are bound from left to right.
    AnimatorBindings()
        : world(std::make_unique<FixedTimeSource>(kFrame)),
          card(world.CreateObject("card")),
          animator(card.AddComponent<Animator>()) {}

    AnimatorBinding& Bind(std::string flag, AnimatedProperty property, glm::vec4 whenTrue,
                          glm::vec4 whenFalse, float duration, GameObject* target = nullptr) {
        // Without a target the Ref stays empty, and the binding then moves the animator's own
        // object, here the card.
        animator.bindings.push_back({std::move(flag), property,
                                     target ? Ref<GameObject>(target) : Ref<GameObject>(), whenTrue,
                                     whenFalse, duration});
        // The reference points into the animator's list, so use it before the next Bind, which may
        // move the elements.
        return animator.bindings.back();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }
    glm::vec3 Scale() const { return card.GetTransform().GetLocalScale(); }

    World world;
    GameObject& card;
    Animator& animator;
};

TEST_F(AnimatorBindings, FlagsReadFalseUntilSet) {
    EXPECT_FALSE(animator.GetBool("Opened"));
    animator.SetBool("Opened", true);
    EXPECT_TRUE(animator.GetBool("Opened"));
    EXPECT_FALSE(animator.GetBool("opened"));  // names are case-sensitive
    animator.SetBool("Opened", false);
    EXPECT_FALSE(animator.GetBool("Opened"));
}

TEST_F(AnimatorBindings, WithoutDurationApplyWithinTheCall) {
    Bind("Opened", AnimatedProperty::Scale, {2, 2, 1, 0}, {1, 1, 1, 0}, 0.0f);
    EXPECT_EQ(Scale(), glm::vec3(1));  // a binding does nothing before its flag changes
    animator.SetBool("Opened", true);
    EXPECT_EQ(Scale(), glm::vec3(2, 2, 1));
    animator.SetBool("Opened", false);
    EXPECT_EQ(Scale(), glm::vec3(1, 1, 1));
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorBindings, WithDurationMoveLinearlyAndArriveExactly) {
    card.GetTransform().SetLocalPosition({0, 0, 0});
    Bind("camSize", AnimatedProperty::Position, {4, -2, 0, 0}, {0, 0, 0, 0}, 0.5f);
    animator.SetBool("camSize", true);
    // With a duration, SetBool itself moves nothing; the first step of the way is taken by the
    // next frame.
    EXPECT_EQ(card.GetTransform().GetLocalPosition(), glm::vec3(0));
    Frames(2);  // 0.25 s of 0.5 s
    EXPECT_EQ(card.GetTransform().GetLocalPosition(), glm::vec3(2, -1, 0));
    EXPECT_TRUE(animator.IsInTransition());
    Frames(2);
    EXPECT_EQ(card.GetTransform().GetLocalPosition(), glm::vec3(4, -2, 0));
    // The transition ends in the same frame that reaches the target value, not one frame later.
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorBindings, ReversingMidwayStartsFromWhereThePropertyStands) {
    Bind("Opened", AnimatedProperty::Scale, {3, 3, 3, 0}, {1, 1, 1, 0}, 0.5f);
    animator.SetBool("Opened", true);
    Frames(2);
    EXPECT_EQ(Scale(), glm::vec3(2));
    animator.SetBool("Opened", true);  // no change of value: the change under way goes on
    Frames(1);
    // Three frames are 0.375 s of 0.5 s, so 1 + 2 * 0.75 = 2.5. Had the repeated SetBool started
    // again from 2, this would be 2.25.
    EXPECT_EQ(Scale(), glm::vec3(2.5f));
    animator.SetBool("Opened", false);
    Frames(2);  // half of 0.5 s from 2.5 back towards 1
    // The way back takes the full 0.5 s again, however short the distance: 2.5 - 1.5 * 0.5 = 1.75.
    EXPECT_EQ(Scale(), glm::vec3(1.75f));
    Frames(2);
    EXPECT_EQ(Scale(), glm::vec3(1));
}

TEST_F(AnimatorBindings, DisabledAnimatorFreezesAndLaterGoesOn) {
    Bind("Opened", AnimatedProperty::Scale, {3, 3, 3, 0}, {1, 1, 1, 0}, 0.5f);
    animator.SetBool("Opened", true);
    Frames(2);
    animator.SetEnabled(false);
    // These frames must not count: the way stands at 2 and still needs 0.25 s, which the two
    // frames after enabling supply.
    Frames(3);
    EXPECT_EQ(Scale(), glm::vec3(2));
    animator.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Scale(), glm::vec3(3));
}

TEST_F(AnimatorBindings, ChangeWhileDisabledWaitsForTheNextRunningFrame) {
    Bind("Opened", AnimatedProperty::Scale, {2, 2, 2, 0}, {1, 1, 1, 0}, 0.0f);
    animator.SetEnabled(false);
    // The flag is stored at once even on a disabled animator; only its effect waits, although a
    // duration of 0 would otherwise apply within this call.
    animator.SetBool("Opened", true);
    EXPECT_TRUE(animator.GetBool("Opened"));
    Frames(1);
    EXPECT_EQ(Scale(), glm::vec3(1));
    animator.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Scale(), glm::vec3(2));
}

TEST_F(AnimatorBindings, ColourReachesEveryColourFieldOfTheTarget) {
    GameObject& icon = world.CreateObject("icon");
    auto& first = icon.AddComponent<SpriteRenderer>();
    auto& second = icon.AddComponent<SpriteRenderer>();
    // Only the first renderer is given a colour, so the two differ in where they could start from.
    first.color = {1, 0, 0, 1};
    Bind("portret", AnimatedProperty::Color, {0, 0, 1, 0.5f}, {1, 1, 1, 1}, 0.25f, &icon);
    animator.SetBool("portret", true);
    Frames(1);  // halfway from red (the first colour found) to translucent blue
    EXPECT_EQ(first.color, (Color{0.5f, 0, 0.5f, 0.75f}));
    // One blended value is written to both renderers; the second does not blend from a colour of
    // its own.
    EXPECT_EQ(second.color, first.color);
    Frames(1);
    EXPECT_EQ(first.color, (Color{0, 0, 1, 0.5f}));
}

// The zoom binding moves a camera's zoom from where it stands, and leaves its framing alone.
TEST_F(AnimatorBindings, ZoomMovesTheCamerasZoomAndNotItsFraming) {
    GameObject& lens = world.CreateObject("Camera");
    auto& camera = lens.AddComponent<Camera>();
    camera.orthographicSize = 12.0f;
    camera.zoom = 1.5f;
    Bind("camSize", AnimatedProperty::Zoom, {2.5f, 0, 0, 0}, {1, 0, 0, 0}, 0.25f, &lens);
    animator.SetBool("camSize", true);
    Frames(1);
    // Halfway from the camera's own 1.5 to 2.5. Starting from the binding's value for false, 1,
    // would give 1.75.
    EXPECT_FLOAT_EQ(camera.zoom, 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(camera.zoom, 2.5f);
    animator.SetBool("camSize", false);
    Frames(2);
    EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 12.0f);
    // An object without a zoom has nothing to move.
    Bind("far", AnimatedProperty::Zoom, {3, 0, 0, 0}, {1, 0, 0, 0}, 0.0f);
    // This binding has no target and so falls on the card, which has no camera. Its duration is 0,
    // so a wrong move would show straight away.
    animator.SetBool("far", true);
    EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
}

TEST_F(AnimatorBindings, ActiveSwitchesWhenTheChangeArrives) {
    GameObject& glow = world.CreateObject("glow");
    glow.SetActive(false);
    // An on/off property cannot be blended. It reads 1 as on and 0 as off from the first number,
    // and switches at the end of the duration.
    Bind("Opened", AnimatedProperty::Active, {1, 0, 0, 0}, {0, 0, 0, 0}, 0.25f, &glow);
    Bind("Opened", AnimatedProperty::Scale, {2, 2, 2, 0}, {1, 1, 1, 0}, 0.0f);  // same flag
    animator.SetBool("Opened", true);
    // Bindings that share a flag keep their own durations: the scale is already there while the
    // glow still waits.
    EXPECT_EQ(Scale(), glm::vec3(2));
    Frames(1);
    EXPECT_FALSE(glow.IsActiveSelf());
    Frames(1);
    EXPECT_TRUE(glow.IsActiveSelf());
    animator.SetBool("Opened", false);
    Frames(2);
    EXPECT_FALSE(glow.IsActiveSelf());
}

TEST_F(AnimatorBindings, DestroyedTargetMovesNothing) {
    GameObject& other = world.CreateObject("other");
    Bind("Opened", AnimatedProperty::Scale, {2, 2, 2, 0}, {1, 1, 1, 0}, 0.0f, &other);
    world.Destroy(other);
    animator.SetBool("Opened", true);
    // A target that is gone must be told apart from one never given, because only the latter
    // stands for the card. Mixing them up would give a scale of 2 here.
    EXPECT_EQ(Scale(), glm::vec3(1));  // not redirected to the animator's own object
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorBindings, TemplateCopiesPointTheirBindingsIntoTheCopy) {
    GameObject& templ = world.CreateDetached("card");
    GameObject& glow = world.CreateDetached("glow", &templ);
    auto& templAnimator = world.AddComponent<Animator>(templ);
    // Pushed directly, since Bind adds to the fixture's animator and not to the template's.
    templAnimator.bindings.push_back(
        {"Opened", AnimatedProperty::Scale, Ref<GameObject>(&glow), {2, 2, 2, 0}, {1, 1, 1, 0}, 0});
    world.KeepAsTemplate(templ);

    GameObject& copy = world.Instantiate(templ);
    auto* copied = copy.GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->bindings.size(), 1u);
    // A reference to an object inside the template must lead to its counterpart in the copy;
    // otherwise all copies would move the template's glow.
    EXPECT_EQ(copied->bindings[0].target.Get(), copy.FindChild("glow"));
    EXPECT_FALSE(copied->GetBool("Opened"));  // flags are state, not content
    copied->SetBool("Opened", true);
    EXPECT_EQ(copy.FindChild("glow")->GetTransform().GetLocalScale(), glm::vec3(2));
    EXPECT_EQ(glow.GetTransform().GetLocalScale(), glm::vec3(1));
}

}  // namespace
