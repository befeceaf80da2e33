/*
 * Checks a component that moves a scene into and out of a mode in which animators are disabled,
 * particle systems paused and the camera of the object tagged rain switched off. The fixture
 * builds such a scene in its constructor, and the tests call the component directly and then read
 * the state of the objects. No frame is stepped, so the effects have to be in place when the call
 * returns. The lookup by name is static and is tested on small worlds of its own.
 */
#include "effects/BtnBlur.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

using game::BtnBlur;
using platform::Animator;
using platform::GameObject;
using platform::ParticleSystem;
using platform::World;

// The text may stand anywhere in the name, but its letters must be adjacent: "xbgx" matches "bg",
// while "background" does not. An exact match has no priority, so "bg blur" wins over an earlier
// "bg".
TEST(BtnBlurFindByNameTest, FindsTheLastDirectChildWhoseNameContainsTheText) {
    struct Case {
        std::vector<std::string> children;
        std::string name;
        std::string expected;  // empty: none
    };
    const Case cases[] = {
        {{"bg", "bg blur"}, "bg", "bg blur"},      {{"bg blur", "bg"}, "bg", "bg"},
        {{"hair", "xbgx", "shoes"}, "bg", "xbgx"}, {{"Bg", "BG"}, "bg", ""},  // case-sensitive
        {{"hair", "background"}, "bg", ""},        {{}, "bg", ""},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& parent = world.CreateObject("Doll");
        for (const std::string& child : c.children) {
            world.CreateObject(child, &parent);
        }
        GameObject* found = BtnBlur::FindByName(parent, c.name);
        // A null result becomes an empty string here, so a child with an empty name could not be
        // told from no match; no case has one.
        EXPECT_EQ(found ? found->GetName() : "", c.expected)
            << ::testing::PrintToString(c.children);
    }
}

// The match is a grandchild of the searched object, so a recursive search would find it and fail
// this test.
TEST(BtnBlurFindByNameTest, LooksOnlyAtDirectChildren) {
    World world;
    GameObject& parent = world.CreateObject("Doll");
    GameObject& child = world.CreateObject("body", &parent);
    world.CreateObject("bg", &child);
    EXPECT_EQ(BtnBlur::FindByName(parent, "bg"), nullptr);
}

// A scene with animators on named objects, two particle effects and the rain effect's camera.
class BtnBlurTest : public ::testing::Test {
protected:
    BtnBlurTest() {
        // The creation order matters, because the expectations list the names in the order of the
        // root objects. "camera", "Main Camera" and "BtnPortret" are near misses of the two names
        // that keep their animation.
        for (const char* name :
             {"BtnPortert", "Camera", "Doll", "camera", "Main Camera", "BtnPortret"}) {
            world.CreateObject(name).AddComponent<Animator>();
        }
        // Disabled before the mode is entered; leaving the mode enables it too.
        world.CreateObject("Sleeping").AddComponent<Animator>().SetEnabled(false);
        // The animator keeps its own enabled flag although its object is inactive, so a test can
        // tell an animator that was passed over from one that was disabled.
        GameObject& hidden = world.CreateObject("Hidden");
        hidden.AddComponent<Animator>();
        hidden.SetActive(false);

        sparkles = &world.CreateObject("Sparkles").AddComponent<ParticleSystem>();
        snow = &world.CreateObject("Snow").AddComponent<ParticleSystem>();
        GameObject& rain = world.CreateObject("Rain");
        rain.SetTag("rain");
        rainCamera = &rain.AddComponent<platform::Camera>();
        blur = &world.CreateObject("BtnBlur").AddComponent<BtnBlur>();
    }

    // Reads the animator's own flag and not whether its object is active, which is why "Hidden"
    // can be listed. Children are not visited, so animators in the scene must sit on root objects
    // to be seen.
    std::vector<std::string> EnabledAnimators() const {
        std::vector<std::string> names;
        for (GameObject* root : world.RootObjects()) {
            if (auto* animator = root->GetComponent<Animator>()) {
                if (animator->IsEnabled()) {
                    names.push_back(root->GetName());
                }
            }
        }
        return names;
    }

    // Owns the objects; the pointers below are borrowed from it.
    World world;
    ParticleSystem* sparkles = nullptr;
    ParticleSystem* snow = nullptr;
    platform::Camera* rainCamera = nullptr;
    BtnBlur* blur = nullptr;
};

TEST_F(BtnBlurTest, BlurringFreezesEveryAnimationButThoseOfTheTwoNamedObjects) {
    blur->BlurElements();

    EXPECT_TRUE(blur->IsBlurred());
    // Exact names only; an inactive object's animator is not collected.
    EXPECT_THAT(EnabledAnimators(), ::testing::ElementsAre("BtnPortert", "Camera", "Hidden"));
    EXPECT_TRUE(sparkles->IsPaused());
    EXPECT_TRUE(snow->IsPaused());
    EXPECT_FALSE(rainCamera->IsEnabled());
}

TEST_F(BtnBlurTest, UnblurringResumesEverythingAlsoWhatWasOffBefore) {
    blur->BlurElements();
    blur->UnblurElements();

    EXPECT_FALSE(blur->IsBlurred());
    EXPECT_THAT(EnabledAnimators(),
                ::testing::ElementsAre("BtnPortert", "Camera", "Doll", "camera", "Main Camera",
                                       "BtnPortret", "Sleeping", "Hidden"));
    EXPECT_TRUE(sparkles->IsPlaying());
    EXPECT_TRUE(snow->IsPlaying());
    EXPECT_TRUE(rainCamera->IsEnabled());
}

// The mode is off from the start, so an early return on IsBlurred() being false would leave the
// camera disabled and the particles stopped.
TEST_F(BtnBlurTest, UnblurringWhileNotBlurredRunsEveryStepAgain) {
    rainCamera->SetEnabled(false);
    sparkles->Stop();

    blur->UnblurElements();

    EXPECT_THAT(EnabledAnimators(), ::testing::Contains("Sleeping"));
    EXPECT_TRUE(sparkles->IsPlaying());
    EXPECT_TRUE(rainCamera->IsEnabled());
}

TEST_F(BtnBlurTest, TheButtonTogglesTheMode) {
    blur->Bluring();
    EXPECT_TRUE(blur->IsBlurred());
    EXPECT_FALSE(rainCamera->IsEnabled());
    blur->Bluring();
    EXPECT_FALSE(blur->IsBlurred());
    EXPECT_TRUE(rainCamera->IsEnabled());
}

// Finding no object tagged rain must not end the method early: the flag and the particle systems
// still have to change.
TEST_F(BtnBlurTest, WithoutARainObjectTheRestStillRuns) {
    world.Destroy(rainCamera->GetGameObject());
    blur->BlurElements();
    EXPECT_TRUE(blur->IsBlurred());
    EXPECT_TRUE(sparkles->IsPaused());
}

TEST_F(BtnBlurTest, TheBlurCreatedLastIsTheInstance) {
    EXPECT_EQ(BtnBlur::Instance.Get(), blur);
    BtnBlur& second = world.CreateObject("SecondBlur").AddComponent<BtnBlur>();
    EXPECT_EQ(BtnBlur::Instance.Get(), &second);
}

}  // namespace
