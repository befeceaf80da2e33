// A renderer's material colour: its own (a tint never spreads to a copy), and factors above 1
// brighten, clamped only in the drawn pixel.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rasterizer.h"

namespace platform::testing {
namespace {

class MaterialColour : public RenderScene {};

TEST_F(MaterialColour, FactorsUpToTwoBrightenAndOnlyThePixelIsClamped) {
    struct Case {
        const char* name;
        Color material;
        Rgba8 expected;
    };
    // The texel is (100, 60, 200); the renderer's own colour is white.
    const Case cases[] = {
        {"neutral", {1, 1, 1, 1}, {100, 60, 200, 255}},
        {"darker", {0.5f, 1, 1, 1}, {50, 60, 200, 255}},
        {"twice as bright", {2, 2, 1, 1}, {200, 120, 200, 255}},
        {"clamped at full intensity", {2, 1, 2, 1}, {200, 60, 255, 255}},
        {"a factor beyond 2 counts as 2", {3, 1, 1, 1}, {200, 60, 200, 255}},
    };
    SpriteRenderer& sprite = AddSolidSprite(20, 20, {100, 60, 200, 255}, {0, 0, 0});
    for (const Case& c : cases) {
        sprite.GetMaterial().color = c.material;
        Draw();
        EXPECT_EQ(At(50, 50), c.expected) << c.name;
    }
}

TEST_F(MaterialColour, BrighteningAHalfTransparentPictureKeepsItsOpacity) {
    // Drawn over black: the pixel is the colour times its opacity, clamped like an opaque one.
    SpriteRenderer& sprite = AddSolidSprite(20, 20, {100, 200, 40, 128}, {0, 0, 0});
    sprite.GetMaterial().color = {2, 2, 2, 1};
    Draw();
    EXPECT_EQ(At(50, 50), (Rgba8{100, 128, 40, 255}));
}

TEST_F(MaterialColour, ATurnedPictureIsBrightenedAsAnUprightOne) {
    // Turned pictures are sampled smoothly, through premultiplied texels: the brightened
    // colour must still not pass the texel's opacity.
    SpriteRenderer& sprite = AddSolidSprite(40, 40, {100, 200, 40, 255}, {0, 0, 0});
    sprite.GetTransform().SetLocalRotation(Transform::EulerRotation({0, 0, 30}));
    sprite.GetMaterial().color = {2, 2, 2, 1};
    Draw();
    EXPECT_EQ(At(50, 50), (Rgba8{200, 255, 80, 255}));
}

TEST_F(MaterialColour, TintingOneCopyLeavesTheOtherAsItWas) {
    GameObject& original = AddSolidSprite(10, 10, {100, 100, 100, 255}, {-2, 0, 0}).GetGameObject();
    GameObject& copy = world.Instantiate(original);
    copy.GetTransform().SetLocalPosition({2, 0, 0});
    copy.GetComponent<SpriteRenderer>()->GetMaterial().color = {2, 0, 0, 1};
    Draw();
    EXPECT_EQ(At(30, 50), (Rgba8{100, 100, 100, 255}));
    EXPECT_EQ(At(70, 50), (Rgba8{200, 0, 0, 255}));
}

TEST(QuadTint, ReadsColoursUpToTwoAndOpacityUpToOne) {
    const QuadTint t = QuadTint::FromColor({2.5f, 1.5f, -1.0f, 1.5f});
    EXPECT_EQ(t.r, 510);
    EXPECT_EQ(t.g, 383);
    EXPECT_EQ(t.b, 0);
    EXPECT_EQ(t.a, 255);
    const QuadTint nan = QuadTint::FromColor({std::nanf(""), 1, 1, std::nanf("")});
    EXPECT_EQ(nan.r, 0);
    EXPECT_EQ(nan.a, 0);
}

}  // namespace
}  // namespace platform::testing
