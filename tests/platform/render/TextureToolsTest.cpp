/*
 * Checks the helpers that create, read, write, copy and duplicate textures and lay sprites over
 * them. Coordinates given to the helpers count from the bottom-left, while the stored bytes run
 * from the top row down, four per pixel. Most tests start from a small gradient whose pixels all
 * differ, so a flipped or shifted row shows up at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/TextureTools.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A 2 x 2 texture whose pixels, counted from the bottom-left, have red = x * 100 and
// green = y * 100.
Texture& Gradient(World& world) {
    Texture& t = world.CreateAsset<Texture>("gradient");
    // Rows top-down: the top row is y = 1.
    t.SetPixels(2, 2, {0, 100, 0, 255, 100, 100, 0, 255, 0, 0, 0, 255, 100, 0, 0, 255});
    return t;
}

TEST(TextureTools, CreateTextureFillsEveryPixel) {
    World world;
    Texture& t = CreateTexture(world, "red", 3, 2, Color{1, 0, 0, 1});
    EXPECT_EQ(t.GetName(), "red");
    EXPECT_EQ(t.GetWidth(), 3);
    EXPECT_EQ(t.GetHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(GetPixel(t, x, y), (Color{1, 0, 0, 1}));
        }
    }
    // Without a colour argument the texture is filled with the clear colour.
    EXPECT_EQ(GetPixel(CreateTexture(world, "clear", 1, 1), 0, 0), Color::Clear());
}

TEST(TextureTools, PixelCoordinatesStartAtTheBottomLeft) {
    World world;
    Texture& t = Gradient(world);
    EXPECT_EQ(GetPixel(t, 0, 0), (Color{0, 0, 0, 1}));
    // A stored byte becomes a float by dividing by 255, so 100 reads back as 100 / 255.
    EXPECT_EQ(GetPixel(t, 1, 0), (Color{100 / 255.0f, 0, 0, 1}));
    EXPECT_EQ(GetPixel(t, 0, 1), (Color{0, 100 / 255.0f, 0, 1}));
    // A read rectangle comes back in the texture's own layout, rows top-down.
    EXPECT_THAT(ReadPixels(t, {1, 0, 1, 2}), ElementsAre(100, 100, 0, 255, 100, 0, 0, 255));
    // Reading the whole texture gives exactly its stored bytes, with no row flipped.
    EXPECT_THAT(ReadPixels(t, {0, 0, 2, 2}), ElementsAreArray(t.GetPixels()));
}

TEST(TextureTools, CopyPixelsPlacesARectangleAndBumpsTheVersion) {
    World world;
    Texture& source = Gradient(world);
    Texture& target = CreateTexture(world, "target", 3, 3);
    // Taken after the target was created and filled, so only the copy can account for a higher
    // number.
    const uint64_t version = target.GetVersion();
    CopyPixels(source, {0, 1, 2, 1}, target, 1, 0);  // the top row into the bottom right
    EXPECT_GT(target.GetVersion(), version);
    EXPECT_EQ(GetPixel(target, 0, 0), Color::Clear());
    // Source pixels (0, 1) and (1, 1) land on (1, 0) and (2, 0); the pixels around them stay
    // clear.
    EXPECT_EQ(GetPixel(target, 1, 0), GetPixel(source, 0, 1));
    EXPECT_EQ(GetPixel(target, 2, 0), GetPixel(source, 1, 1));
    EXPECT_EQ(GetPixel(target, 2, 1), Color::Clear());
}

TEST(TextureTools, DuplicateIsAnIndependentCopy) {
    World world;
    Texture& source = Gradient(world);
    Texture& copy = DuplicateTexture(world, source, "copy");
    EXPECT_EQ(copy.GetPixels(), source.GetPixels());
    WritePixels(copy, {0, 0, 1, 1}, {9, 9, 9, 9});
    EXPECT_EQ(GetPixel(source, 0, 0), (Color{0, 0, 0, 1}));
    // Proves that the write did change the copy; otherwise the unchanged source would show
    // nothing.
    EXPECT_NE(copy.GetPixels(), source.GetPixels());
}

TEST(TextureTools, SpriteOverAWholeCaptureIsSizedByPixelsPerUnit) {
    World world;
    Texture& capture = CreateTexture(world, "capture", 1024, 512);
    Sprite& sprite = CreateSprite(world, "picture", capture, {0, 0, 1024, 512});
    EXPECT_EQ(sprite.texture.Get(), &capture);
    // No pivot or scale is passed, so the defaults apply: the pivot is the middle, and 100 pixels
    // make one world unit, which turns 1024 x 512 into 10.24 x 5.12.
    EXPECT_EQ(sprite.pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_NEAR(sprite.WorldSize().x, 10.24f, 1e-5f);
    EXPECT_NEAR(sprite.WorldSize().y, 5.12f, 1e-5f);
}

}  // namespace
