/*
 * Tests the two sides of CacheInTexture: `Cash` copies what a camera draws into its render texture
 * to the static `cashed`, and an instance in `uncash` mode turns that picture into a sprite for
 * its images on its first frame. The static is the only link between the two, so a test calls
 * `Cash` on a capturer first, then creates a shower and steps the world once. Each shower works on
 * a copy of its own, which is why several tests look at who frees which texture. Failures are
 * expected to log one error line with the object's name and leave sprites and the kept picture as
 * they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TexturesTestSupport.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureTools.h"
#include "platform/ui/Image.h"
#include "textures/CacheInTexture.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The rig's constructor sets the static `cashed` to null, so each test starts with nothing kept,
// whatever the test before it left behind.
struct Cache : ::testing::Test {
    textures_test::TexturesRig rig;
    platform::World& world = rig.world;

    // A camera drawing into a width x height target, that sees a blue background.
    CacheInTexture& Capturer(int width, int height) {
        // Nothing is placed in front of this camera, so a pixel of the target shows the plain
        // background colour and a single pixel is enough to tell one capture from another.
        GameObject& object = world.CreateObject("LookCamera");
        object.GetTransform().SetLocalPosition({0, 0, -10});
        auto& camera = object.AddComponent<platform::Camera>();
        camera.backgroundColor = {0, 0, 1, 1};
        auto& target = world.CreateAsset<platform::RenderTexture>("look");
        target.width = width;
        target.height = height;
        camera.targetTexture = Ref<platform::RenderTexture>(&target);
        return object.AddComponent<CacheInTexture>();
    }
    // An uncash instance on an object with `imageCount` images under it.
    CacheInTexture& Shower(int imageCount, Ref<platform::Sprite> startSprite = nullptr) {
        // The instance does its work on the first step after this call, so a test must have called
        // `Cash` by then if it wants a picture shown.
        GameObject& object = world.CreateObject("Card");
        auto& cache = object.AddComponent<CacheInTexture>();
        cache.mode = Mode::uncash;
        for (int i = 0; i < imageCount; ++i) {
            auto& image = world.CreateObject("Picture", &object).AddComponent<platform::Image>();
            // The start sprite lets a test tell an image left alone from one that was emptied;
            // with the default null the two would look the same.
            image.sprite = startSprite;
            cache.images.emplace_back(&image);
        }
        return cache;
    }
    std::vector<platform::Image*> ImagesOf(const CacheInTexture& cache) {
        std::vector<platform::Image*> out;
        for (const auto& image : cache.images) {
            out.push_back(image.Get());
        }
        return out;
    }
};

// Width 8 and height 4 differ on purpose of the check: swapped dimensions would fail here, while a
// square target would let them pass.
TEST_F(Cache, CashKeepsACopyOfWhatTheCameraSees) {
    CacheInTexture& capturer = Capturer(8, 4);
    capturer.Cash();
    const platform::Texture* kept = CacheInTexture::cashed.Get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetWidth(), 8);
    EXPECT_EQ(kept->GetHeight(), 4);
    EXPECT_EQ(platform::GetPixel(*kept, 3, 2), (Color{0, 0, 1, 1}));
    // A copy: drawing the target again does not change it.
    capturer.GetComponent<platform::Camera>()->backgroundColor = {1, 0, 0, 1};
    // `Render` redraws the target at once, with no world step. If `cashed` merely referred to the
    // target, the pixel read next would be red.
    capturer.GetComponent<platform::Camera>()->Render();
    EXPECT_EQ(platform::GetPixel(*kept, 3, 2), (Color{0, 0, 1, 1}));
}

TEST_F(Cache, ASecondCashFreesTheFirstPicture) {
    CacheInTexture& capturer = Capturer(4, 4);
    capturer.Cash();
    // Held as a `Ref` by value: it turns false once its texture is freed, which a raw pointer
    // could not show.
    const Ref<platform::Texture> first = CacheInTexture::cashed;
    capturer.Cash();
    EXPECT_FALSE(first);
    ASSERT_TRUE(CacheInTexture::cashed);
    EXPECT_FALSE(CacheInTexture::cashed == first);
}

// The world size follows from 100 pixels per unit: 1024 / 100 = 10.24 and 512 / 100 = 5.12. Both
// images share one sprite, so an instance makes a single copy however many images it fills.
TEST_F(Cache, ACaptureOf1024By512GivesASpriteOf1024By512CentredUnits) {
    Capturer(1024, 512).Cash();
    CacheInTexture& shower = Shower(2);
    rig.Step();
    std::vector<platform::Image*> images = ImagesOf(shower);
    ASSERT_TRUE(images[0]->sprite);
    EXPECT_TRUE(images[0]->sprite == images[1]->sprite);
    const platform::Sprite& sprite = *images[0]->sprite;
    EXPECT_FLOAT_EQ(sprite.WorldSize().x, 10.24f);
    EXPECT_FLOAT_EQ(sprite.WorldSize().y, 5.12f);
    EXPECT_EQ(sprite.pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite.rect, glm::vec4(0, 0, 1024, 512));
    EXPECT_FALSE(sprite.texture == CacheInTexture::cashed) << "the instance's own copy";
}

TEST_F(Cache, AnInstanceWithoutImagesStillCopiesAndFreesItsCopyAtTeardown) {
    Capturer(4, 4).Cash();
    // Counted after `Cash`, so the kept picture is already in the number and the difference of two
    // is the instance's own work.
    const size_t before = world.Assets().size();
    CacheInTexture& shower = Shower(0);
    rig.Step();
    EXPECT_EQ(world.Assets().size(), before + 2);  // the copy and its sprite
    world.Destroy(shower.GetGameObject());
    // The assets are counted after a further step, once the teardown of the destroyed object has
    // run.
    rig.Step();
    EXPECT_EQ(world.Assets().size(), before);
    EXPECT_TRUE(CacheInTexture::cashed) << "the kept picture is not the instance's";
}

TEST_F(Cache, AStartedCopyStaysAsItWasWhenTheNextCashComes) {
    CacheInTexture& capturer = Capturer(4, 4);
    capturer.Cash();
    CacheInTexture& shower = Shower(1);
    rig.Step();
    capturer.GetComponent<platform::Camera>()->backgroundColor = {1, 0, 0, 1};
    // This frees the blue picture the shower copied from. Its image must still read blue from the
    // instance's own texture, even after another frame.
    capturer.Cash();
    rig.Step();
    const platform::Sprite& shown = *ImagesOf(shower)[0]->sprite;
    EXPECT_EQ(platform::GetPixel(*shown.texture, 1, 1), (Color{0, 0, 1, 1}));
}

// The order of the blocks matters: the first three need `cashed` to be empty, and the last one
// fills it. The objects stay in the world from block to block, so the last block can find
// "NoCamera" again by name.
TEST_F(Cache, WhatCannotBeCapturedOrShownIsOneLineNamingTheObjectAndChangesNothing) {
    auto& placeholder = world.CreateAsset<platform::Sprite>("placeholder");
    {
        SCOPED_TRACE("Cash without a camera");
        CacheInTexture& bare = world.CreateObject("NoCamera").AddComponent<CacheInTexture>();
        platform::LogCapture log;
        bare.Cash();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("\"NoCamera\""));
        EXPECT_FALSE(CacheInTexture::cashed);
    }
    {
        SCOPED_TRACE("Cash with a camera that draws onto the screen");
        GameObject& object = world.CreateObject("ScreenCamera");
        // The camera gets no `targetTexture`, so there is no render texture to copy from.
        object.AddComponent<platform::Camera>();
        platform::LogCapture log;
        object.AddComponent<CacheInTexture>().Cash();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("\"ScreenCamera\""));
        EXPECT_FALSE(CacheInTexture::cashed);
    }
    {
        SCOPED_TRACE("an uncash instance before any Cash");
        CacheInTexture& shower = Shower(1, Ref<platform::Sprite>(&placeholder));
        const size_t assets = world.Assets().size();
        platform::LogCapture log;
        // This step also runs the two instances made above, whose mode was left at its default.
        // The single error must therefore come from "Card" alone.
        rig.Step();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("\"Card\""));
        EXPECT_EQ(ImagesOf(shower)[0]->sprite.Get(), &placeholder);
        EXPECT_EQ(world.Assets().size(), assets);
    }
    {
        SCOPED_TRACE("a second Cash that fails keeps the picture kept before");
        Capturer(4, 4).Cash();
        const Ref<platform::Texture> kept = CacheInTexture::cashed;
        platform::LogCapture log;
        world.Find("NoCamera")->GetComponent<CacheInTexture>()->Cash();
        EXPECT_EQ(log.Errors().size(), 1u);
        // Equality alone does not say that the picture is alive, so `kept` is tested as well.
        EXPECT_TRUE(CacheInTexture::cashed == kept && kept);
    }
}

// A plain `TEST` without the fixture, because the world has to end in the middle of the test while
// the static `cashed` lives on.
TEST(CacheInTextureRuns, TheKeptPictureGoesWithItsWorld) {
    {
        textures_test::TexturesRig rig;
        GameObject& object = rig.world.CreateObject("LookCamera");
        auto& camera = object.AddComponent<platform::Camera>();
        auto& target = rig.world.CreateAsset<platform::RenderTexture>("look");
        camera.targetTexture = Ref<platform::RenderTexture>(&target);
        object.AddComponent<CacheInTexture>().Cash();
        ASSERT_TRUE(CacheInTexture::cashed);
    }
    // The next run finds nothing kept.
    EXPECT_FALSE(CacheInTexture::cashed);
    // This constructor sets `cashed` to null itself, so the expectation above has to come before
    // it to prove anything about the first world's teardown.
    textures_test::TexturesRig next;
    auto& shower = next.world.CreateObject("Card").AddComponent<CacheInTexture>();
    shower.mode = Mode::uncash;
    platform::LogCapture log;
    next.Step();
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace game
