/*
 * Tests how DynamicSprite loads a picture by path on its first frame, and how DynamicUnloader
 * later frees pictures nobody shows. The two meet in the static flag `needUnload`: a sprite's
 * teardown raises it, and an unloader that finds it raised at its half-second check lowers it and
 * asks the store for a release, which runs one frame later. Time comes from the rig's manual
 * clock, 1/60 s a frame, so the tests can bound a check to within a frame or two. The flag is
 * process-wide and the rig lowers it before and after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TexturesTestSupport.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "textures/DynamicSprite.h"
#include "textures/DynamicUnloader.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::SpriteRenderer;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The store knows this picture as "Backgrounds/bg_01": everything through "Resources/" and the
// ".png" are cut off to form the key.
constexpr const char* kPath = "Assets/Art/Resources/Backgrounds/bg_01.png";

struct Dynamic : ::testing::Test {
    textures_test::TexturesRig rig;
    platform::World& world = rig.world;

    Dynamic() {
        rig.content.Png("Backgrounds/bg_01", 4, 2);
        rig.content.Png("Backgrounds/bg_02", 2, 2);
    }
    // An object with a sprite renderer and a dynamic sprite for `path`.
    DynamicSprite& Picture(const std::string& name, const std::string& path = kPath) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<SpriteRenderer>();
        auto& dynamic = object.AddComponent<DynamicSprite>();
        // Set before any step, because the path is read on the component's first frame.
        dynamic.texturePath = path;
        return dynamic;
    }
    DynamicUnloader& Unloader(const std::string& name = "Unloader") {
        return world.CreateObject(name).AddComponent<DynamicUnloader>();
    }
};

TEST_F(Dynamic, LoadsItsPictureOnTheFirstFrameAndLeavesThePathAsItIs) {
    DynamicSprite& dynamic = Picture("Background");
    auto* renderer = dynamic.GetComponent<SpriteRenderer>();
    EXPECT_FALSE(renderer->sprite);
    platform::LogCapture log;
    rig.Step();
    ASSERT_TRUE(renderer->sprite);
    // Loading the same key again gives the sprite already in the store, so equality shows which
    // asset the renderer received.
    EXPECT_TRUE(renderer->sprite == rig.store.Load<platform::Sprite>("Backgrounds/bg_01"));
    EXPECT_EQ(dynamic.texturePath, kPath);
    EXPECT_THAT(log.Infos(), Contains(std::string("path of load ") + kPath));
    EXPECT_THAT(log.Infos(), Contains(HasSubstr("\"bg_01\"")));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// The `renderer` field holds a game object, and the sprite goes to a renderer found below it, here
// on "Inner", instead of the one beside the component. The target is switched off even when the
// path is empty and nothing loads.
TEST_F(Dynamic, TheRendererFieldChoosesWhereToLoadAndIsHiddenEitherWay) {
    struct Case {
        const char* name;
        const char* path;
        bool loaded;
    };
    const Case cases[] = {{"with a path", kPath, true}, {"with an empty path", "", false}};
    for (const Case& c : cases) {
        GameObject& holder = world.CreateObject("Holder");
        auto& own = holder.AddComponent<SpriteRenderer>();
        GameObject& target = world.CreateObject("Target", &holder);
        GameObject& inner = world.CreateObject("Inner", &target);
        auto& innerRenderer = inner.AddComponent<SpriteRenderer>();
        auto& dynamic = holder.AddComponent<DynamicSprite>();
        dynamic.texturePath = c.path;
        dynamic.renderer = Ref<GameObject>(&target);
        platform::LogCapture log;
        rig.Step();
        EXPECT_EQ(bool(innerRenderer.sprite), c.loaded) << c.name;
        EXPECT_FALSE(own.sprite) << c.name;
        EXPECT_FALSE(target.IsActiveSelf()) << c.name;
        EXPECT_THAT(log.Errors(), IsEmpty()) << c.name;
        // Removes the whole tree before the next round builds objects with the same names.
        world.Destroy(holder);
        rig.Step();
    }
}

TEST_F(Dynamic, WithoutARendererNothingIsLoadedOrSaid) {
    GameObject& object = world.CreateObject("Bare");
    object.AddComponent<DynamicSprite>().texturePath = kPath;
    platform::LogCapture log;
    rig.Step();
    // Checks lines of every level, so not even the "path of load" line may appear: the component
    // gives up before it touches the store.
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(rig.store.LoadedCount(), 0u);
}

TEST_F(Dynamic, AKeyWithoutASpriteIsOneLineNamingTheObjectAndTheRendererKeepsItsPicture) {
    DynamicSprite& dynamic = Picture("Broken", "Assets/Resources/Backgrounds/none.png");
    auto* renderer = dynamic.GetComponent<SpriteRenderer>();
    // Gives the renderer a picture first; otherwise a failed load that cleared the sprite would go
    // unnoticed.
    renderer->sprite = rig.store.Load<platform::Sprite>("Backgrounds/bg_02");
    platform::LogCapture log;
    rig.Step();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("\"Broken\""));
    EXPECT_THAT(log.Errors()[0], HasSubstr("Backgrounds/none"));
    EXPECT_TRUE(renderer->sprite == rig.store.Load<platform::Sprite>("Backgrounds/bg_02"));
}

// Only an enabled renderer is emptied and leads to a request; a disabled one keeps its sprite and
// the flag stays down. This holds whether the object or just the component is destroyed.
TEST_F(Dynamic, TeardownEmptiesAnEnabledRendererAndAsksForARelease) {
    struct Case {
        const char* name;
        bool rendererEnabled;
        bool wholeObject;  // else only the dynamic sprite is destroyed
        bool asks;
    };
    const Case cases[] = {
        {"object destroyed", true, true, true},
        {"component destroyed", true, false, true},
        {"disabled renderer, object destroyed", false, true, false},
        {"disabled renderer, component destroyed", false, false, false},
    };
    for (const Case& c : cases) {
        // The flag is static and no unloader exists in this test to lower it, so a request from
        // one round would otherwise leak into the next.
        DynamicUnloader::needUnload = false;
        DynamicSprite& dynamic = Picture(c.name);
        rig.Step();
        auto* renderer = dynamic.GetComponent<SpriteRenderer>();
        const Ref<platform::Sprite> shown = renderer->sprite;
        renderer->SetEnabled(c.rendererEnabled);
        if (c.wholeObject) {
            world.Destroy(dynamic.GetGameObject());
        } else {
            world.Destroy(dynamic);
        }
        rig.Step();
        EXPECT_EQ(DynamicUnloader::needUnload, c.asks) << c.name;
        // After a whole object is destroyed its renderer is gone too, so the pointer may be used
        // only when just the component was removed.
        if (!c.wholeObject) {
            EXPECT_EQ(renderer->sprite == shown, !c.rendererEnabled) << c.name;
            world.Destroy(renderer->GetGameObject());
            rig.Step();
        }
    }
}

// Ten teardowns raise one flag, not a counter, so they end in a single release.
TEST_F(Dynamic, TenPicturesGoneInOneFrameGiveOneReleaseAtTheNextCheck) {
    Unloader();
    std::vector<DynamicSprite*> pictures;
    for (int i = 0; i < 10; ++i) {
        pictures.push_back(&Picture("Picture" + std::to_string(i)));
    }
    rig.Step();
    EXPECT_EQ(rig.store.LoadedCount(), 2u);  // one sprite and its texture, shared by all ten
    for (DynamicSprite* picture : pictures) {
        world.Destroy(picture->GetGameObject());
    }
    rig.Step();
    EXPECT_TRUE(DynamicUnloader::needUnload);
    // The first check is due once 0.5 s have passed; the release then runs a frame later.
    while (!rig.store.IsUnloadPending() && world.Time().gameTime < 2.0) {
        rig.Step();
        EXPECT_EQ(rig.store.BackgroundReleaseCount(), 0u);
    }
    // With frames of 1/60 s the window takes a check at 30/60 = 0.5 s or 31/60 = 0.517 s, but not
    // at 32/60 = 0.533 s. The small tolerance below 0.5 allows for rounding in the summed frame
    // times.
    EXPECT_GT(world.Time().gameTime, 0.5 - 1e-6);
    EXPECT_LT(world.Time().gameTime, 0.5 + 1.5 / 60.0);
    rig.Step();
    EXPECT_FALSE(DynamicUnloader::needUnload);
    EXPECT_EQ(rig.store.BackgroundReleaseCount(), 1u);
    EXPECT_EQ(rig.store.LoadedCount(), 0u);
    // Sixty frames cover further checks, which find the flag down and must not release again.
    rig.Step(60);
    EXPECT_EQ(rig.store.BackgroundReleaseCount(), 1u);
}

TEST_F(Dynamic, AnUnloaderMadeAt20SecondsChecksInItsFirstFrameAndThenEveryHalfSecond) {
    // Raises the cap on a frame's length to 30 s, so that the jump of 20 s reaches game time in
    // one step.
    world.SetMaximumDeltaTime(30.0);
    rig.clock->Advance(20.0);
    rig.Step();
    ASSERT_GT(world.Time().gameTime, 20.0);
    DynamicUnloader::needUnload = true;
    Unloader();
    rig.Step();  // its first frame
    // The flag falls at the check itself, while the release is still pending, so a request made
    // from here on counts as a new one.
    EXPECT_FALSE(DynamicUnloader::needUnload);
    EXPECT_TRUE(rig.store.IsUnloadPending());
    const double firstCheck = world.Time().gameTime;

    DynamicUnloader::needUnload = true;
    while (DynamicUnloader::needUnload && world.Time().gameTime < firstCheck + 2.0) {
        rig.Step();
    }
    // The interval runs from the last check: 30 frames give 0.5 s, which is not yet past it, so
    // the check falls on frame 31, about 0.517 s later.
    EXPECT_GT(world.Time().gameTime, firstCheck + 0.5);
    EXPECT_LT(world.Time().gameTime, firstCheck + 0.5 + 1.5 / 60.0);
}

TEST_F(Dynamic, ASecondUnloaderLivesWithItsSceneAndServesTheSameRequests) {
    // Each scene brings its own unloader, named after the scene so that the test can tell which
    // ones survive a load.
    world.SetSceneLoader([](platform::World& w, std::string_view name) {
        w.CreateObject(std::string(name) + " unloader").AddComponent<DynamicUnloader>();
        return true;
    });
    ASSERT_TRUE(world.LoadSceneNow("First"));
    rig.Step();
    ASSERT_TRUE(DynamicUnloader::_inst);
    const Ref<DynamicUnloader> first = DynamicUnloader::_inst;
    ASSERT_TRUE(world.LoadSceneNow("Second"));
    rig.Step();
    EXPECT_TRUE(DynamicUnloader::_inst == first) << "the first one stays";
    EXPECT_NE(world.Find("First unloader"), nullptr) << "and survives scene loads";
    ASSERT_TRUE(world.LoadSceneNow("Third"));
    EXPECT_EQ(world.Find("Second unloader"), nullptr) << "later ones go with their scenes";
    // 40 frames are 40/60 = 0.667 s, longer than the half-second interval, so both remaining
    // unloaders have checked at least once.
    rig.Step(40);  // past the first checks of both

    DynamicUnloader::needUnload = true;
    rig.Step(40);
    // The unloaders of "First" and "Third" are both alive, but whichever checks first lowers the
    // flag and the other finds nothing to do.
    EXPECT_EQ(rig.store.BackgroundReleaseCount(), 1u);
}

TEST_F(Dynamic, TheDiagnosticsLogTheColourAndHideOrShowTheRenderer) {
    DynamicSprite& dynamic = Picture("Background");
    rig.Step();
    auto* renderer = dynamic.GetComponent<SpriteRenderer>();
    // A colour other than black, so that the task's change to black and its return can both be
    // seen.
    renderer->color = {1, 0.5f, 0, 1};
    {
        platform::LogCapture log;
        dynamic.Test();
        EXPECT_THAT(log.Infos(), Contains("COLOR: RGBA(1.000, 0.500, 0.000, 1.000)"));
        EXPECT_FALSE(renderer->IsEnabled());
    }
    dynamic.Test2();
    EXPECT_TRUE(renderer->IsEnabled());

    platform::LogCapture log;
    dynamic.StartTask("ColorAtNextFrame", dynamic.ColorAtNextFrame());
    // The limits are absolute game times, and the task begins after the single step above. By 1.5
    // s it must have logged the colour and turned the renderer black, and by 2.6 s it must have
    // put the old colour back.
    while (world.Time().gameTime < 1.5) {
        rig.Step();
    }
    EXPECT_THAT(log.Infos(), Contains("COLOR: RGBA(1.000, 0.500, 0.000, 1.000)"));
    EXPECT_EQ(renderer->color, platform::Color::Black());
    while (world.Time().gameTime < 2.6) {
        rig.Step();
    }
    EXPECT_EQ(renderer->color, (platform::Color{1, 0.5f, 0, 1}));
}

}  // namespace
}  // namespace game
