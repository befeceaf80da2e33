/*
 * Tests the software rasterizer, from its rounding rules up to whole scenes. Small draw lists are
 * rasterized into frames, whose pixels are compared with worked-out colours or with a second frame
 * drawn another way. The texel span cache records which columns of each texture row are visible,
 * and row bands split a picture among threads. Both exist for speed, so the tests demand identical
 * bytes with and without them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "platform/render/PixelMath.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RowBands.h"
#include "platform/render/TexelSpanCache.h"
#include "platform/render/TexturedQuad.h"

using namespace platform;
using namespace platform::testing;

namespace {

TEST(PixelBounds, PixelsBelongToTheRectangleThatHoldsTheirCentre) {
    // Pixel centres lie at halves. The range 0.4 to 1.6 holds 0.5 and 1.5, so pixels 0 and 1
    // belong to it, while 0.6 to 1.4 holds neither and comes out empty at 1.
    EXPECT_EQ(PixelBounds::Covering(0.4, 0.0, 1.6, 1.0), (PixelBounds{0, 0, 2, 1}));
    EXPECT_EQ(PixelBounds::Covering(0.6, 0.0, 1.4, 1.0), (PixelBounds{1, 0, 1, 1}));
    EXPECT_TRUE(PixelBounds::Covering(0.6, 0.0, 1.4, 1.0).IsEmpty());
    // Neighbours that share an edge share no pixel and leave none out.
    const PixelBounds a = PixelBounds::Covering(0.0, 0.0, 5.3, 1.0);
    // Pixel 5 has its centre at 5.5, right of the shared edge at 5.3, so it goes to the second
    // rectangle: the first ends at 5 and the second begins there.
    const PixelBounds b = PixelBounds::Covering(5.3, 0.0, 10.0, 1.0);
    EXPECT_EQ(a.x1, b.x0);
    EXPECT_EQ(a.x0, 0);
    EXPECT_EQ(b.x1, 10);
    // Far-off and non-finite coordinates stay representable.
    EXPECT_TRUE(PixelBounds::Covering(1e30, 0, 2e30, 1).Intersect({0, 0, 10, 10}).IsEmpty());
    // Converting NaN or 1e30 straight to an int is undefined in C++, so Covering has to limit the
    // values before it converts.
    EXPECT_TRUE(PixelBounds::Covering(NAN, 0, NAN, 1).Intersect({0, 0, 10, 10}).IsEmpty());
}

TEST(PixelMath, BlendMatchesTheRoundedFormulaForEveryOpacity) {
    // Every opacity, the ends included: the blend needs no test for them.
    for (uint32_t a = 0; a <= 255; ++a) {
        // The steps 15 and 17 both divide 255, so the loops reach 0 and 255 as well as values
        // between.
        for (uint32_t s = 0; s < 256; s += 15) {
            for (uint32_t d = 0; d < 256; d += 17) {
                uint8_t pixel[4] = {uint8_t(d), uint8_t(255 - d), uint8_t(d), uint8_t(d)};
                // The colour is packed with the first channel in the lowest byte. The second
                // channel runs opposite to the others, so swapped channels would be noticed.
                pixel::BlendOver(pixel, s | (255 - s) << 8 | s << 16, a);
                auto expect = [&](uint32_t src, uint32_t dst) {
                    return uint8_t(std::lround((src * a + dst * (255 - a)) / 255.0));
                };
                ASSERT_EQ(pixel[0], expect(s, d)) << a << " " << s << " " << d;
                ASSERT_EQ(pixel[1], expect(255 - s, 255 - d));
                ASSERT_EQ(pixel[2], expect(s, d));
                ASSERT_EQ(pixel[3], expect(255, d));  // alpha = a + dstAlpha * (1 - a)
            }
        }
    }
}

TEST(Rasterizer, ClearReplacesAndSolidBlendsWithinBounds) {
    FrameBuffer frame(4, 3);
    DrawList list;
    // A clear stores its colour as it is, opacity 0 included. Blending this colour would leave the
    // frame unchanged.
    list.Add(ClearCommand{{0, 0, 4, 3}, Rgba8{10, 20, 30, 0}});
    list.Add(SolidRectCommand{{1, 1, 3, 2}, Rgba8{255, 255, 255, 255}});
    list.Add(SolidRectCommand{{-10, -10, 100, 1}, Rgba8{255, 0, 0, 0}});  // invisible
    Rasterize(list, frame);
    EXPECT_EQ(frame.AtRow(0, 0), (Rgba8{10, 20, 30, 0}));
    EXPECT_EQ(frame.AtRow(1, 1), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(frame.AtRow(2, 1), (Rgba8{255, 255, 255, 255}));
    // The upper bounds are exclusive: the white rectangle ends before column 3 and, in the next
    // check, before row 2.
    EXPECT_EQ(frame.AtRow(3, 1), (Rgba8{10, 20, 30, 0}));
    EXPECT_EQ(frame.AtRow(1, 2), (Rgba8{10, 20, 30, 0}));
}

TEST(Rasterizer, CommandsReachingPastTheFrameAreClipped) {
    // A list made for a larger picture must not write outside this one (the sanitizers and the
    // untouched guard rows below tell).
    World world;
    Texture& texture = CreateTexture(world, "t", 8, 8, Color::White());
    TexturedQuadCommand quad;
    ASSERT_TRUE(MakeTexturedQuad(texture, {0, 0, 8, 8}, {{-50, 150}, {150, 150}, {-50, -50}},
                                 {0, 0, 1000, 1000}, kWhite, nullptr, quad));
    std::vector<uint8_t> mask(25 * 25, 255);
    // The mask is 25 pixels wide and high with its corner at (-20, -20), so only its last 5
    // columns and rows fall inside the frame. There it paints red at 0 to 4 both ways.
    CoverageMaskCommand text{{-20, -20, 5, 5}, mask.data(), 25, 25, -20, -20, kRed};
    DrawList list;
    list.Add(quad);
    list.Add(text);
    list.Add(SolidRectCommand{{-5, 5, 500, 7}, kBlue});
    FrameBuffer frame(10, 10);
    // The frame has 10 rows but only rows 0 to 7 are drawn, which leaves rows 8 and 9 as guards.
    Rasterize(list, frame, 0, 8);
    EXPECT_EQ(frame.AtRow(0, 0), kRed);
    EXPECT_EQ(frame.AtRow(4, 4), kRed);
    EXPECT_EQ(frame.AtRow(5, 4), kWhite);
    EXPECT_EQ(frame.AtRow(9, 5), kBlue);
    EXPECT_EQ(frame.AtRow(9, 7), kWhite);
    EXPECT_EQ(frame.AtRow(9, 8), (Rgba8{0, 0, 0, 0}));  // rows past rowEnd are left alone
}

// A texture with a transparent margin, a soft edge and a few colours, as the game's art has.
Texture& Blob(World& world, int w, int h) {
    Texture& texture = CreateTexture(world, "blob", w, h);
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The left margin varies from 3 to 7, and the right edge moves in by up to 2 more. In
            // a picture 23 wide, row 2 has a margin of 7 and shows columns 7 to 13.
            const int margin = 3 + (y * 7) % 5;
            if (x < margin || x >= w - margin - y % 3 || y < 2 || y >= h - 2) {
                continue;
            }
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 9);
            p[1] = uint8_t(y * 13);
            p[2] = 200;
            p[3] = x == margin ? 100 : 255;
        }
    }
    texture.SetPixels(w, h, std::move(pixels));
    return texture;
}

struct QuadCase {
    const char* name;
    QuadCorners corners;
    Rgba8 tint;
};

class TexturedQuads : public ::testing::TestWithParam<QuadCase> {};

TEST_P(TexturedQuads, SkippingTransparentTexelsChangesNoPixel) {
    World world;
    Texture& texture = Blob(world, 23, 17);
    TexelSpanCache spans;
    const TexelRegion region{0, 0, 23, 17};
    FrameBuffer skipping(64, 64);
    FrameBuffer reading(64, 64);
    skipping.Fill({40, 50, 60, 255});
    reading.Fill({40, 50, 60, 255});
    TexturedQuadCommand quad;
    ASSERT_TRUE(MakeTexturedQuad(texture, region, GetParam().corners, {0, 0, 64, 64},
                                 GetParam().tint, &spans, quad));
    ASSERT_NE(quad.rowSpans, nullptr);
    DrawList withSpans;
    withSpans.Add(quad);
    // Both lists draw the same quad except for the spans, so a difference in the bytes could only
    // come from skipping texels.
    quad.rowSpans = nullptr;
    DrawList without;
    without.Add(quad);
    Rasterize(withSpans, skipping);
    Rasterize(without, reading);
    EXPECT_EQ(skipping.Bytes(), reading.Bytes());
    FrameBuffer untouched(64, 64);
    untouched.Fill({40, 50, 60, 255});
    EXPECT_NE(reading.Bytes(), untouched.Bytes());  // something was drawn
}

// Scaling, mirroring and turning each walk through the texels in a different way, so the spans
// have to be applied correctly along every such path.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TexturedQuads,
    ::testing::Values(
        QuadCase{"Upright", {{10, 40}, {33, 40}, {10, 23}}, kWhite},
        QuadCase{"ScaledUp", {{0, 64}, {64, 64}, {0, 0}}, kWhite},
        QuadCase{"ScaledDownAndTinted", {{20, 40}, {40, 40}, {20, 28}}, Rgba8{255, 128, 0, 200}},
        QuadCase{"Mirrored", {{50, 50}, {5, 50}, {50, 10}}, Rgba8{255, 255, 255, 100}},
        QuadCase{"Turned", {{10, 30}, {40, 10}, {25, 55}}, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TexelSpanCache, FindsTheVisibleColumnsAndFollowsChanges) {
    World world;
    Texture& texture = CreateTexture(world, "t", 6, 3, Color::Clear());
    std::vector<uint8_t> pixels(6 * 3 * 4, 0);
    // The index is (row * 6 + column) * 4, plus 3 for the opacity byte. An opacity of 1 is already
    // enough to count as visible.
    pixels[(0 * 6 + 2) * 4 + 3] = 1;    // row 0: column 2
    pixels[(0 * 6 + 4) * 4 + 3] = 255;  // and 4
    pixels[(2 * 6 + 0) * 4 + 3] = 255;  // row 2: column 0
    texture.SetPixels(6, 3, pixels);
    TexelSpanCache cache;
    const TexelRowSpan* spans = cache.SpansOf(texture);
    ASSERT_NE(spans, nullptr);
    // A row has one span, from its first visible column to one past its last. Columns 2 and 4 give
    // 2 to 5, with the transparent column 3 inside.
    EXPECT_EQ(spans[0].begin, 2);
    EXPECT_EQ(spans[0].end, 5);
    EXPECT_EQ(spans[1].begin, spans[1].end);  // an empty row
    EXPECT_EQ(spans[2].begin, 0);
    EXPECT_EQ(spans[2].end, 1);

    pixels[(1 * 6 + 5) * 4 + 3] = 255;
    texture.SetPixels(6, 3, pixels);
    // The spans are asked for again after the change, and the cache has to notice the new pixels
    // by itself, as nothing tells it to drop the old entry.
    spans = cache.SpansOf(texture);
    EXPECT_EQ(spans[1].begin, 5);
    EXPECT_EQ(spans[1].end, 6);

    // The first call ends the frame in which the spans were used. By the second, the texture has
    // gone a whole frame unused, and with no idle frames allowed its entry is dropped.
    cache.EndFrame(/*idleFrames=*/0);
    cache.EndFrame(0);
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(RowBands, EveryRowIsDrawnExactlyOnceWhateverTheThreads) {
    for (int threads : {1, 3, 8}) {
        RowBands bands(threads);
        // Includes no rows at all, and a single row with more threads than there is work for.
        for (int rows : {0, 1, 127, 128, 1920}) {
            std::vector<int> drawn(size_t(rows), 0);
            bands.Run(rows, [&](int begin, int end) {
                for (int r = begin; r < end; ++r) {
                    // Needs no lock as long as the bands do not overlap, since each thread then
                    // counts in its own elements.
                    ++drawn[size_t(r)];
                }
            });
            // A missed row would hold 0 and a repeated one 2 or more, so only rows drawn exactly
            // once are counted.
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 1), rows)
                << threads << " threads, " << rows << " rows";
        }
    }
}

TEST_F(RenderScene, ThreadedDrawingGivesTheSamePicture) {
    world.GetScreen().SetSize(300, 400);
    for (int i = 0; i < 12; ++i) {
        // The sprites overlap, are turned and have opacities from 0.5 to 0.94, so the picture
        // depends on the drawing order, which must be the same in every band.
        SpriteRenderer& s =
            AddSprite(Blob(world, 40 + i, 30 + 2 * i), {i * 0.7f - 4, i * 0.5f - 3, 0});
        s.color = {1, 1, 1, 0.5f + i * 0.04f};
        s.GetTransform().SetLocalRotation(glm::angleAxis(0.3f * i, glm::vec3(0, 0, 1)));
    }
    // A second renderer draws the same unchanged world into its own frame, so only the renderer's
    // options can make the bytes differ.
    FrameRenderer threaded(world, nullptr, FrameRenderer::Options{4});
    FrameBuffer other;
    Draw();
    threaded.DrawScene(other);
    EXPECT_EQ(frame.Bytes(), other.Bytes());
}

}  // namespace
