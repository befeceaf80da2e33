/*
 * Checks where a sprite renderer places its picture, how it is tinted, copied and read from JSON,
 * and in what order renderers are drawn. Each test builds its own world and attaches renderers to
 * objects in it, so no state passes between tests. Bounds run as a table of cases with expected
 * boxes; nothing is drawn, since the results come straight from the renderer, its reflected field
 * or the draw-order list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureTools.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

// One placement and the world box it must give. The pivot is a fraction of the sprite, (0, 0)
// being its bottom-left and (1, 1) its top-right, and it is the point that lands on the position.
struct BoundsCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    glm::vec2 pivot;
    glm::vec3 position;
    glm::vec3 scale;
    float rotationDegrees;
    bool flipX;
    glm::vec2 expectedMin;
    glm::vec2 expectedMax;
};

class SpriteBounds : public ::testing::TestWithParam<BoundsCase> {};

// A 200 x 100 pixel sprite at 100 pixels per unit: 2 x 1 world units before scaling.
TEST_P(SpriteBounds, FollowSpriteSizePivotAndTransform) {
    const BoundsCase& c = GetParam();
    World world;
    // Larger than the sprite's rectangle, so a size taken from the texture would be wrong: 256
    // pixels would give 2.56 units instead of 2.
    Texture& texture = CreateTexture(world, "sheet", 256, 128);
    Sprite& sprite = CreateSprite(world, "hat", texture, {0, 0, 200, 100}, c.pivot);
    GameObject& object = world.CreateObject("hat");
    object.GetTransform().SetLocalPosition(c.position);
    object.GetTransform().SetLocalScale(c.scale);
    object.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(c.rotationDegrees), glm::vec3(0, 0, 1)));
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = Ref<Sprite>(&sprite);
    renderer.flipX = c.flipX;

    const Bounds b = renderer.GetWorldBounds();
    EXPECT_NEAR(b.Min().x, c.expectedMin.x, 1e-4f);
    EXPECT_NEAR(b.Min().y, c.expectedMin.y, 1e-4f);
    EXPECT_NEAR(b.Max().x, c.expectedMax.x, 1e-4f);
    EXPECT_NEAR(b.Max().y, c.expectedMax.y, 1e-4f);
    EXPECT_NEAR(b.center.z, c.position.z, 1e-4f);
}

// Moved and scaled, 2 x 1 doubles to 4 x 2 and runs from (1, 1) to (5, 3). With a top-right pivot,
// 1 x 3 reaches back to (-1, -3). The quarter turn sends (2, 0) to (0, 2) and (0, 1) to (-1, 0),
// so the box is 1 wide and 2 high, left of the pivot.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBounds,
    ::testing::Values(
        BoundsCase{
            "CentredPivot", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0, false, {-1, -0.5f}, {1, 0.5f}},
        BoundsCase{"BottomLeftPivotMovedAndScaled",
                   {0, 0},
                   {1, 1, 0},
                   {2, 2, 1},
                   0,
                   false,
                   {1, 1},
                   {5, 3}},
        BoundsCase{"TopRightPivotNonUniformScale",
                   {1, 1},
                   {0, 0, 3},
                   {0.5f, 3, 1},
                   0,
                   false,
                   {-1, -3},
                   {0, 0}},
        BoundsCase{
            "FlipMirrorsAboutThePivot", {0, 0}, {0, 0, 0}, {1, 1, 1}, 0, true, {-2, 0}, {0, 1}},
        BoundsCase{
            "NegativeScaleMirrorsToo", {0, 0}, {0, 0, 0}, {-1, 1, 1}, 0, false, {-2, 0}, {0, 1}},
        BoundsCase{"QuarterTurnSwapsWidthAndHeight",
                   {0, 0},
                   {0, 0, 0},
                   {1, 1, 1},
                   90,
                   false,
                   {-1, 0},
                   {0, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(SpriteRenderer, WithoutASpriteHasEmptyBoundsAtItsPosition) {
    World world;
    GameObject& object = world.CreateObject("empty");
    object.GetTransform().SetLocalPosition({4, 5, 6});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    // A missing sprite gives a zero-size box at the object's position, so the bounds can be asked
    // for without testing the sprite first.
    const Bounds b = renderer.GetWorldBounds();
    EXPECT_EQ(b.center, glm::vec3(4, 5, 6));
    EXPECT_EQ(b.size, glm::vec3(0));
}

TEST(SpriteRenderer, WorldCornersFollowThePictureWhenFlipped) {
    World world;
    Texture& texture = CreateTexture(world, "sheet", 100, 100);
    Sprite& sprite = CreateSprite(world, "s", texture, {0, 0, 100, 100}, {0, 0});
    auto& renderer = world.CreateObject("o").AddComponent<SpriteRenderer>();
    renderer.sprite = Ref<Sprite>(&sprite);
    // Corners run from the picture's bottom-left to bottom-right to top-right, and an index stays
    // with its picture corner when flipped. The sprite is 1 x 1 unit.
    EXPECT_EQ(renderer.GetWorldCorners()[0], glm::vec3(0, 0, 0));  // picture's bottom-left
    renderer.flipX = true;
    // Mirrored about the pivot: the picture's left edge now lies at x = 0, its right at -1.
    EXPECT_EQ(renderer.GetWorldCorners()[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(renderer.GetWorldCorners()[1], glm::vec3(-1, 0, 0));
    renderer.flipY = true;
    EXPECT_EQ(renderer.GetWorldCorners()[2], glm::vec3(-1, -1, 0));
}

TEST(SpriteRenderer, TintMultipliesColourByTheRenderersOwnMaterial) {
    World world;
    auto& first = world.CreateObject("a").AddComponent<SpriteRenderer>();
    auto& second = world.CreateObject("b").AddComponent<SpriteRenderer>();
    first.color = {0.5f, 1, 1, 0.5f};
    first.GetMaterial().color = {1, 0.5f, 2, 1};
    // Channel by channel: 0.5 * 1, 1 * 0.5, 1 * 2 and 0.5 * 1. The blue of 2 shows that the
    // product is not clamped to 1.
    EXPECT_EQ(first.GetTint(), (Color{0.5f, 0.5f, 2, 0.5f}));
    EXPECT_EQ(second.GetTint(), Color::White());  // materials are never shared
}

TEST(SpriteRenderer, TemplateCopiesKeepEveryDesignerField) {
    World world;
    Texture& texture = CreateTexture(world, "sheet", 10, 10);
    Sprite& sprite = CreateSprite(world, "s", texture, {0, 0, 10, 10});
    GameObject& templ = world.CreateDetached("item");
    auto& original = world.AddComponent<SpriteRenderer>(templ);
    original.sprite = Ref<Sprite>(&sprite);
    original.color = {0.1f, 0.2f, 0.3f, 0.4f};
    original.sortingOrder = 7;
    original.flipX = true;
    original.flipY = true;
    original.GetMaterial().color = {0.5f, 0.6f, 0.7f, 0.8f};
    // The fields are filled in before the object becomes a template. The copy is compared field by
    // field, so a new designer field needs its own check below.
    world.KeepAsTemplate(templ);

    auto* copy = world.Instantiate(templ).GetComponent<SpriteRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sprite, original.sprite);
    EXPECT_EQ(copy->color, original.color);
    EXPECT_EQ(copy->sortingOrder, 7);
    EXPECT_TRUE(copy->flipX);
    EXPECT_TRUE(copy->flipY);
    EXPECT_EQ(copy->GetMaterial(), original.GetMaterial());
}

TEST(SpriteRenderer, MaterialReadsAndWritesItsContentForm) {
    const FieldInfo* field = ClassOf<SpriteRenderer>().FindField("material");
    ASSERT_NE(field, nullptr);
    World world;
    auto& renderer = world.CreateObject("o").AddComponent<SpriteRenderer>();
    ReferenceContext refs;
    // The values are exact binary fractions, so they survive the trip through float and can be
    // compared for equality.
    ASSERT_TRUE(field->ops->fromJson(field->AddressIn(renderer),
                                     nlohmann::json::parse(R"({"color": [0.25, 0.5, 0.75, 1]})"),
                                     refs));
    EXPECT_EQ(renderer.GetMaterial().color, (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(field->ops->toJson(field->AddressIn(renderer), refs),
              nlohmann::json::parse(R"({"color": [0.25, 0.5, 0.75, 1.0]})"));
    EXPECT_FALSE(field->ops->fromJson(field->AddressIn(renderer), nlohmann::json(3), refs));
}

TEST(SpriteRenderer, DrawOrderIsBySortingOrderThenSceneOrder) {
    World world;
    Texture& texture = CreateTexture(world, "sheet", 10, 10);
    Ref<Sprite> sprite(&CreateSprite(world, "s", texture, {0, 0, 10, 10}));
    auto add = [&](const char* name, int order) -> SpriteRenderer& {
        auto& r = world.CreateObject(name).AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        return r;
    };
    SpriteRenderer& front = add("front", 5);
    SpriteRenderer& backA = add("backA", -1);
    SpriteRenderer& middle = add("middle", 0);
    SpriteRenderer& backB = add("backB", -1);
    SpriteRenderer& disabled = add("disabled", 0);
    disabled.SetEnabled(false);
    SpriteRenderer& noSprite = add("noSprite", 0);
    noSprite.sprite = nullptr;

    // The front renderer was created first but goes last with order 5; backA and backB share -1
    // and keep creation order. The disabled renderer and the one without a sprite are left out
    // although their order 0 equals middle's.
    EXPECT_THAT(SpriteRenderersInDrawOrder(world), ElementsAre(&backA, &backB, &middle, &front));
}

}  // namespace
