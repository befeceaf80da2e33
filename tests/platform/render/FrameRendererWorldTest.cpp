#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "platform/render/RenderTexture.h"

using namespace platform;
using namespace platform::testing;

namespace {

using WorldPass = RenderScene;

TEST_F(WorldPass, SpriteCoversExactlyItsRectangleAndTheBackgroundIsElsewhere) {
    // 20 x 10 texels at (1, 2) world units: centred at screen pixel (60, 70).
    AddSolidSprite(20, 10, kRed, {1.0f, 2.0f, 0.0f});
    Draw();
    EXPECT_EQ(At(60, 70), kRed);
    EXPECT_EQ(At(50, 65), kRed);  // bottom-left corner pixel
    EXPECT_EQ(At(69, 74), kRed);  // top-right corner pixel
    EXPECT_EQ(At(49, 70), kBlack);
    EXPECT_EQ(At(70, 70), kBlack);
    EXPECT_EQ(At(60, 64), kBlack);
    EXPECT_EQ(At(60, 75), kBlack);
    EXPECT_EQ(Count(kRed), 20 * 10);
}

TEST_F(WorldPass, EmptySceneShowsTheCameraBackgroundAndNoCameraShowsBlack) {
    camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    Draw();
    EXPECT_EQ(Count(kBlue), 100 * 100);
    camera->SetEnabled(false);
    Draw();
    EXPECT_EQ(Count(kBlack), 100 * 100);
}

struct SizeCase {
    float orthographicSize;
    int expectedSide;  // pixels a 20 x 20 texel (2 x 2 unit) sprite covers on each side
};

class CameraSize : public RenderScene, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CameraSize, OrthographicSizeScalesWhatTheCameraSees) {
    camera->orthographicSize = GetParam().orthographicSize;
    AddSolidSprite(20, 20, kRed, {0, 0, 0});
    Draw();
    const int side = GetParam().expectedSide;
    EXPECT_EQ(Count(kRed), side * side);
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(At(50 - side / 2, 50), kRed);
    EXPECT_EQ(At(50 - side / 2 - 1, 50), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraSize,
                         ::testing::Values(SizeCase{5.0f, 20}, SizeCase{2.5f, 40},
                                           SizeCase{10.0f, 10}, SizeCase{2.0f, 50}));

TEST_F(WorldPass, CameraPositionMovesTheView) {
    camera->GetTransform().SetLocalPosition({2.0f, -1.0f, -10.0f});
    AddSolidSprite(10, 10, kRed, {2.0f, -1.0f, 0.0f});
    Draw();
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(Count(kRed), 100);
}

TEST_F(WorldPass, HigherSortingOrderDrawsOverLowerWhateverTheSceneOrder) {
    AddSolidSprite(20, 20, kRed, {0, 0, 0}, /*sortingOrder=*/5);
    AddSolidSprite(20, 20, kGreen, {0.5f, 0, 0}, /*sortingOrder=*/1);
    Draw();
    EXPECT_EQ(At(50, 50), kRed);    // overlap: the higher order wins
    EXPECT_EQ(At(62, 50), kGreen);  // only the lower one is there
}

TEST_F(WorldPass, EqualSortingOrdersDrawInHierarchyOrder) {
    SpriteRenderer& parent = AddSolidSprite(20, 20, kRed, {0, 0, 0});
    SpriteRenderer& child = AddSolidSprite(10, 10, kBlue, {0, 0, 0});
    child.GetTransform().SetParentKeepingLocal(&parent.GetTransform());
    Draw();
    EXPECT_EQ(At(50, 50), kBlue);  // a child comes after its parent
    EXPECT_EQ(At(42, 50), kRed);
    AddSolidSprite(20, 20, kGreen, {0, 0, 0});
    Draw();
    EXPECT_EQ(At(50, 50), kGreen);  // a later root comes after the whole earlier tree
}

TEST_F(WorldPass, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    SpriteRenderer& off = AddSolidSprite(10, 10, kRed, {-2, 0, 0});
    SpriteRenderer& hidden = AddSolidSprite(10, 10, kGreen, {2, 0, 0});
    off.SetEnabled(false);
    hidden.GetGameObject().SetActive(false);
    Draw();
    EXPECT_EQ(Count(kBlack), 100 * 100);
}

TEST_F(WorldPass, TransparentTexelsBlendOverWhatIsBehind) {
    AddSolidSprite(20, 20, kWhite, {0, 0, 0});
    AddSolidSprite(20, 20, Rgba8{255, 0, 0, 128}, {0, 0, 0});
    AddSolidSprite(4, 4, Rgba8{0, 0, 255, 0}, {0, 0, 0});  // fully transparent: no trace
    Draw();
    // 128/255 of red over white.
    EXPECT_EQ(At(50, 50), (Rgba8{255, 127, 127, 255}));
    EXPECT_EQ(At(45, 55), (Rgba8{255, 127, 127, 255}));
}

TEST_F(WorldPass, ColourAndMaterialColourTintTheSprite) {
    AddSolidSprite(20, 20, kWhite, {-2, 0, 0}).color = {1.0f, 0.0f, 0.0f, 1.0f};
    SpriteRenderer& both = AddSolidSprite(20, 20, kWhite, {2, 0, 0});
    both.color = {0.0f, 1.0f, 1.0f, 1.0f};
    both.GetMaterial().color = {1.0f, 1.0f, 0.0f, 1.0f};
    SpriteRenderer& faded = AddSolidSprite(10, 10, kWhite, {0, 3, 0});
    faded.color = {1.0f, 1.0f, 1.0f, 0.0f};
    Draw();
    EXPECT_EQ(At(30, 50), kRed);
    EXPECT_EQ(At(70, 50), kGreen);  // cyan times yellow
    EXPECT_EQ(At(50, 80), kBlack);  // alpha 0 draws nothing
}

TEST_F(WorldPass, FlipXAndFlipYMirrorThePicture) {
    Texture& texture = TwoColourTexture(world, 20, 10, kRed, kBlue);
    AddSprite(texture, {0, 2, 0});
    SpriteRenderer& flipped = AddSprite(texture, {0, -2, 0});
    flipped.flipX = true;
    Draw();
    EXPECT_EQ(At(45, 70), kRed);  // left half of the upper sprite
    EXPECT_EQ(At(55, 70), kBlue);
    EXPECT_EQ(At(45, 30), kBlue);  // mirrored below
    EXPECT_EQ(At(55, 30), kRed);

    Texture& upright = TwoColourTexture(world, 10, 10, kRed, kBlue, Halves::BottomTop);
    SpriteRenderer& upsideDown = AddSprite(upright, {-3, 0, 0});
    AddSprite(upright, {3, 0, 0});
    upsideDown.flipY = true;
    Draw();
    EXPECT_EQ(At(80, 47), kRed);  // red at the bottom as painted
    EXPECT_EQ(At(80, 52), kBlue);
    EXPECT_EQ(At(20, 47), kBlue);  // and on top when flipped
    EXPECT_EQ(At(20, 52), kRed);
}

TEST_F(WorldPass, RotationAndScaleOfTheObjectAndItsParentsApply) {
    // The left (red) half of a 20 x 10 sprite turned a quarter anticlockwise ends up below.
    Texture& texture = TwoColourTexture(world, 20, 10, kRed, kBlue);
    SpriteRenderer& turned = AddSprite(texture, {0, 0, 0});
    turned.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    Draw();
    EXPECT_EQ(At(50, 45), kRed);
    EXPECT_EQ(At(50, 55), kBlue);
    EXPECT_EQ(Count(kRed) + Count(kBlue), 200);
    EXPECT_EQ(At(44, 50), kBlack);  // it is 10 wide now

    // A parent scaled by 2 doubles the sprite.
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2, 2, 1});
    turned.GetTransform().SetParentKeepingLocal(&parent.GetTransform());
    Draw();
    EXPECT_EQ(100 * 100 - Count(kBlack), 800);  // magnified: smooth where the halves meet
    EXPECT_EQ(At(50, 31), kRed);
    EXPECT_EQ(At(50, 69), kBlue);
    EXPECT_EQ(At(60, 50), kBlack);
    EXPECT_EQ(At(59, 50).a, 255);
}

TEST_F(WorldPass, MagnifiedPicturesAreSampledSmoothlyWithoutDarkEdges) {
    // Two texels, red and blue, ten times their size: pure at the ends, blended between.
    AddSprite(TwoColourTexture(world, 2, 1, kRed, kBlue), {0, 0, 0})
        .GetTransform()
        .SetLocalScale({10, 10, 1});
    Draw();
    EXPECT_EQ(At(41, 50), kRed);  // left of the first texel's centre: that texel alone
    EXPECT_EQ(At(58, 50), kBlue);
    const Rgba8 middle = At(50, 50);
    EXPECT_NEAR(middle.r, 128, 16);
    EXPECT_NEAR(middle.b, 128, 16);
    EXPECT_EQ(middle.g, 0);
    for (int x = 41; x < 59; ++x) {  // from red to blue without a step back
        EXPECT_GE(At(x, 50).r, At(x + 1, 50).r);
    }

    // An opaque texel beside a transparent black one fades out over white: never darker.
    camera->backgroundColor = Color::White();
    AddSprite(TwoColourTexture(world, 2, 1, kRed, Rgba8{0, 0, 0, 0}), {0, 3, 0})
        .GetTransform()
        .SetLocalScale({10, 10, 1});
    Draw();
    for (int x = 40; x < 60; ++x) {
        EXPECT_EQ(At(x, 80).r, 255) << x;
    }
    EXPECT_EQ(At(42, 80), kRed);
    EXPECT_EQ(At(58, 80), kWhite);
    EXPECT_GT(At(52, 80).g, 0);
    EXPECT_LT(At(52, 80).g, 255);
}

TEST_F(WorldPass, SpriteRectSelectsPartOfTheTexture) {
    // An atlas of two 10 x 10 frames; the sprite shows the right (blue) one only.
    Texture& atlas = TwoColourTexture(world, 20, 10, kRed, kBlue);
    SpriteRenderer& renderer = AddSprite(atlas, {0, 0, 0});
    const_cast<Sprite*>(renderer.sprite.Get())->rect = {10, 0, 10, 10};
    Draw();
    EXPECT_EQ(Count(kBlue), 100);
    EXPECT_EQ(Count(kRed), 0);
}

TEST_F(WorldPass, SpritesPartlyOffScreenAreClippedAndFarOnesCostNothing) {
    AddSolidSprite(40, 40, kRed, {-5, -5, 0});  // a quarter of it shows
    AddSolidSprite(10, 10, kGreen, {1e7f, 1e7f, 0});
    Draw();
    EXPECT_EQ(Count(kRed), 20 * 20);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(Count(kGreen), 0);
}

TEST_F(WorldPass, CamerasDrawByDepthAndAnOverlayKeepsWhatIsBelow) {
    AddSolidSprite(10, 10, kRed, {0, 0, 0});
    GameObject& overlayObject = world.CreateObject("Overlay Camera");
    overlayObject.GetTransform().SetLocalPosition({3, 0, -10});
    Camera& overlay = overlayObject.AddComponent<Camera>();
    overlay.orthographicSize = 5.0f;
    overlay.depth = 1.0f;
    overlay.clearFlags = CameraClearFlags::Nothing;
    Draw();
    // The overlay draws the sprite again, 30 pixels further left, over the main picture.
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(At(20, 50), kRed);
    EXPECT_EQ(Count(kRed), 200);

    overlay.clearFlags = CameraClearFlags::SolidColor;
    overlay.backgroundColor = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(At(50, 50), kGreen);  // the later camera cleared the picture
    EXPECT_EQ(Count(kRed), 100);

    overlay.depth = -1.0f;  // now it draws first and the main camera clears over it
    Draw();
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(Count(kGreen), 0);
}

class RenderTarget : public RenderScene {
protected:
    RenderTarget() {
        GameObject& object = world.CreateObject("Capture Camera");
        object.GetTransform().SetLocalPosition({0, 0, -10});
        capture = &object.AddComponent<Camera>();
        capture->orthographicSize = 1.0f;  // 2 x 2 units into 20 x 20 pixels
        capture->backgroundColor = {0, 0, 1, 1};
        target = &world.CreateAsset<RenderTexture>("target");
        target->width = 20;
        target->height = 20;
        capture->targetTexture = Ref<RenderTexture>(target);
        world.SetService<SceneRenderer>(&renderer);
        AddSolidSprite(10, 10, kRed, {0, 0, 0});
    }
    Rgba8 TargetAt(int x, int y) const {
        const Color c = GetPixel(*target, x, y);
        return Rgba8::FromColor(c);
    }

    Camera* capture = nullptr;
    RenderTexture* target = nullptr;
};

TEST_F(RenderTarget, CameraRenderDrawsIntoItsTargetAndNotOntoTheScreen) {
    ASSERT_TRUE(capture->Render());
    ASSERT_EQ(target->GetWidth(), 20);
    // 1 x 1 unit sprite in a 2 x 2 unit view: the middle 10 x 10 pixels.
    EXPECT_EQ(TargetAt(10, 10), kRed);
    EXPECT_EQ(TargetAt(5, 5), kRed);
    EXPECT_EQ(TargetAt(4, 10), kBlue);
    EXPECT_EQ(TargetAt(15, 10), kBlue);

    Draw();
    EXPECT_EQ(Count(kRed), 100);  // the screen shows the main camera's view only
    EXPECT_EQ(Count(kBlue), 0);
}

TEST_F(RenderTarget, TargetCamerasDrawOnlyWhenAskedAndRenderOnceIsHonouredOnce) {
    capture->SetEnabled(false);  // a render-once request is honoured even so
    Draw();
    EXPECT_EQ(target->GetWidth(), 0);  // nobody asked: never drawn

    capture->RenderOnce();
    Draw();
    ASSERT_EQ(target->GetWidth(), 20);
    EXPECT_EQ(TargetAt(10, 10), kRed);
    const uint64_t version = target->GetVersion();
    Draw();
    EXPECT_EQ(target->GetVersion(), version);  // the request was used up
}

TEST_F(RenderTarget, ACameraThatDoesNotClearDrawsOverTheTargetsPicture) {
    capture->clearFlags = CameraClearFlags::Nothing;
    target->Allocate();
    target->SetPixels(20, 20, std::vector<uint8_t>(20 * 20 * 4, 255));  // all white
    ASSERT_TRUE(capture->Render());
    EXPECT_EQ(TargetAt(10, 10), kRed);
    EXPECT_EQ(TargetAt(1, 1), kWhite);
}

TEST_F(RenderTarget, TransparentClearLeavesTransparentPixelsAroundTheSprite) {
    capture->backgroundColor = Color::Clear();
    ASSERT_TRUE(capture->Render());
    EXPECT_EQ(TargetAt(1, 1), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(TargetAt(10, 10), kRed);
}

}  // namespace

namespace {

TEST(Texture, PixelsMadeOnFirstUseAreMadeOnceWhenFirstReadAndSetPixelsWins) {
    World world;
    Texture& texture = world.CreateAsset<Texture>("lazy");
    int decodes = 0;
    texture.SetPixelsOnFirstUse(2, 1, [&] {
        ++decodes;
        return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    EXPECT_EQ(texture.GetWidth(), 2);
    EXPECT_FALSE(texture.HasPixelsInMemory());
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(texture.GetPixels(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    texture.GetPixels();
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(texture.HasPixelsInMemory());

    // A decoder that gives the wrong amount leaves the picture transparent, at its size.
    texture.SetPixelsOnFirstUse(2, 2, [] { return std::vector<uint8_t>{9}; });
    EXPECT_EQ(texture.GetPixels(), std::vector<uint8_t>(16, 0));

    texture.SetPixelsOnFirstUse(1, 1, [&] {
        ++decodes;
        return std::vector<uint8_t>{0, 0, 0, 0};
    });
    texture.SetPixels(1, 1, {9, 9, 9, 9});
    EXPECT_EQ(texture.GetPixels(), (std::vector<uint8_t>{9, 9, 9, 9}));
    EXPECT_EQ(decodes, 1);
}

TEST_F(WorldPass, PicturesDecodedOnFirstUseAreDecodedWhenFirstSeen) {
    Texture& texture = world.CreateAsset<Texture>("lazy");
    texture.SetPixelsOnFirstUse(10, 10, [] {
        std::vector<uint8_t> red;
        for (int i = 0; i < 100; ++i) {
            red.insert(red.end(), {255, 0, 0, 255});
        }
        return red;
    });
    SpriteRenderer& sprite = AddSprite(texture, {20, 0, 0});  // off screen
    Draw();
    EXPECT_FALSE(texture.HasPixelsInMemory());
    sprite.GetTransform().SetLocalPosition({0, 0, 0});
    Draw();
    EXPECT_TRUE(texture.HasPixelsInMemory());
    EXPECT_EQ(Count(kRed), 100);
}

}  // namespace
