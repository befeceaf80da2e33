// The rasterizer's row loops give the same bytes on every vector unit, and a picture drawn in
// pieces (bands of rows, clipped rectangles) gives the same bytes as one drawn whole.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/PixelRows.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/TexelSpanCache.h"
#include "platform/render/TexturedQuad.h"

using namespace platform;
using namespace platform::testing;
using pixel::Tinting;
using pixel::VectorUnits;

namespace {

std::vector<uint32_t> RandomPixels(std::mt19937& random, int n) {
    std::vector<uint32_t> pixels(static_cast<size_t>(n));
    for (uint32_t& p : pixels) {
        // Two numbers are drawn per pixel, one for its bits and one for its kind: about a quarter
        // come out transparent, a quarter opaque and the rest with whatever opacity the bits hold.
        p = random();
        // Plenty of the opacities that take the shortcuts in other renderers.
        switch (random() % 4) {
            case 0:
                // Only the top byte, the opacity, is cleared. The colour stays, so a loop that
                // lets the colour of a transparent pixel through is caught.
                p &= 0x00FFFFFFu;
                break;
            case 1:
                p |= 0xFF000000u;
                break;
            default:
                break;
        }
    }
    return pixels;
}

// A premultiplied pixel: no channel above its opacity.
uint32_t PremultipliedFrom(uint32_t straight) {
    return pixel::Premultiply(straight);
}

// The expected results, one pixel at a time. A premultiplied pixel is tinted first and blended
// afterwards.
template <Tinting T>
struct Formulas {
    static uint32_t Straight(uint32_t d, uint32_t s, const QuadTint& tint) {
        return pixel::OverStraight<T>(d, s, tint);
    }
    static uint32_t Premultiplied(uint32_t d, uint32_t s, const QuadTint& tint) {
        return pixel::OverPremultiplied(d, pixel::TintPremultiplied<T>(s, tint));
    }
};

// Turns the loop's run-time index into the template argument the formulas need. The same index
// picks the entry in the kernels' tables, so the two must agree on the numbering.
uint32_t StraightFormula(int tinting, uint32_t d, uint32_t s, const QuadTint& tint) {
    switch (Tinting(tinting)) {
        case Tinting::None:
            return Formulas<Tinting::None>::Straight(d, s, tint);
        case Tinting::AlphaOnly:
            return Formulas<Tinting::AlphaOnly>::Straight(d, s, tint);
        default:
            return Formulas<Tinting::Full>::Straight(d, s, tint);
    }
}

uint32_t PremultipliedFormula(int tinting, uint32_t d, uint32_t s, const QuadTint& tint) {
    switch (Tinting(tinting)) {
        case Tinting::None:
            return Formulas<Tinting::None>::Premultiplied(d, s, tint);
        case Tinting::AlphaOnly:
            return Formulas<Tinting::AlphaOnly>::Premultiplied(d, s, tint);
        default:
            return Formulas<Tinting::Full>::Premultiplied(d, s, tint);
    }
}

#if defined(__wasm__)
// The web build checks its SIMD128 loops against the portable ones, and draws with them.
TEST(PixelRows, TheWebBuildHasTheSimd128Loops) {
    const std::vector<VectorUnits> units = pixel::AvailableVectorUnits();
    // The vectors are compared in order, so a further unit, an absent one or a different order
    // fails.
    EXPECT_EQ(units, (std::vector<VectorUnits>{VectorUnits::Baseline, VectorUnits::Simd128}));
    // This test selects no unit itself; it reads the one already in force.
    EXPECT_EQ(pixel::VectorUnitsInUse(), VectorUnits::Simd128);
}
#endif

// Runs each row kernel of each available unit on random pixels and compares every output pixel
// with the portable formula. The seed is fixed, so a failure repeats with the same data.
TEST(PixelRows, EveryVectorUnitGivesThePerPixelFormulas) {
    VectorUnitsGuard guard;
    std::mt19937 random(7);
    // Lengths around the vector widths, so that every loop's tail is taken too.
    for (VectorUnits units : pixel::AvailableVectorUnits()) {
        // The unit has to be selected before the kernels are fetched, or the trace would name one
        // unit while another is tested.
        pixel::UseVectorUnits(units);
        const pixel::RowKernels& k = pixel::ActiveRowKernels();
        for (int n : {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 100}) {
            SCOPED_TRACE(std::string(pixel::NameOf(units)) + ", " + std::to_string(n) + " pixels");
            // Two pixels more than are written, because the mixing kernels read ahead: with n = 7,
            // `left` reaches 7, `right` reaches 8 and the row shifted by two ends at index 8, the
            // last of the 9 pixels.
            const std::vector<uint32_t> source = RandomPixels(random, n + 2);
            const std::vector<uint32_t> destination = RandomPixels(random, n);
            std::vector<uint32_t> premultiplied(source.size());
            for (size_t i = 0; i < source.size(); ++i) {
                premultiplied[i] = PremultipliedFrom(source[i]);
            }
            std::vector<int32_t> left(static_cast<size_t>(n));
            std::vector<int32_t> right(static_cast<size_t>(n));
            std::vector<uint32_t> fraction(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                left[size_t(i)] = int32_t(random() % uint32_t(n + 1));
                right[size_t(i)] = left[size_t(i)] + 1;
                // Fractions run from 0 to 128 with both ends included, hence the modulus of 129.
                fraction[size_t(i)] = random() % 129;
            }
            std::vector<uint32_t> out(static_cast<size_t>(n));

            k.gather(source.data(), left.data(), n, out.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(out[size_t(i)], source[size_t(left[size_t(i)])]);
            }
            k.premultiply(source.data(), n, out.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(out[size_t(i)], premultiplied[size_t(i)]);
            }
            // The kernel is given straight pixels, yet the expected value mixes premultiplied
            // ones: it has to premultiply both neighbours before mixing them.
            k.mixColumns(source.data(), left.data(), right.data(), fraction.data(), n, out.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(out[size_t(i)],
                          pixel::Mix(premultiplied[size_t(left[size_t(i)])],
                                     premultiplied[size_t(right[size_t(i)])], fraction[size_t(i)]));
            }
            for (uint32_t f : {0u, 1u, 64u, 127u, 128u}) {
                // The second row is the first one shifted by two pixels, so a single buffer serves
                // as both.
                k.mixRows(premultiplied.data(), premultiplied.data() + 2, f, n, out.data());
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(out[size_t(i)],
                              pixel::Mix(premultiplied[size_t(i)], premultiplied[size_t(i) + 2], f))
                        << "fraction " << f;
                }
            }
            // Plain, faded, tinted, and brightened past full intensity (a factor of 2).
            const QuadTint brightened = QuadTint::FromColor({2.0f, 1.5f, 0.25f, 0.9f});
            // Every tint is run with every tinting, even where the tinting does not suit the tint.
            // Kernel and formula must agree there as well.
            for (const QuadTint& tint : {QuadTint(), QuadTint(Rgba8{255, 255, 255, 140}),
                                         QuadTint(Rgba8{255, 240, 247, 235}),
                                         QuadTint(Rgba8{128, 64, 32, 16}), brightened}) {
                for (int tinting = 0; tinting < 3; ++tinting) {
                    SCOPED_TRACE("tinting " + std::to_string(tinting));
                    // The put kernels blend into `out` in place, so it is set back to the
                    // destination before each call.
                    out = destination;
                    k.putStraight[tinting](out.data(), source.data(), n, tint);
                    for (int i = 0; i < n; ++i) {
                        ASSERT_EQ(out[size_t(i)], StraightFormula(tinting, destination[size_t(i)],
                                                                  source[size_t(i)], tint));
                    }
                    out = destination;
                    k.putPremultiplied[tinting](out.data(), premultiplied.data(), n, tint);
                    for (int i = 0; i < n; ++i) {
                        ASSERT_EQ(out[size_t(i)],
                                  PremultipliedFormula(tinting, destination[size_t(i)],
                                                       premultiplied[size_t(i)], tint));
                    }
                    for (uint32_t f : {0u, 1u, 64u, 127u, 128u}) {
                        out = destination;
                        // One call must give what mixing the rows and then putting the result
                        // gives, without a byte of difference from rounding.
                        k.mixRowsAndPut[tinting](out.data(), premultiplied.data(),
                                                 premultiplied.data() + 2, f, n, tint);
                        for (int i = 0; i < n; ++i) {
                            const uint32_t s = pixel::Mix(premultiplied[size_t(i)],
                                                          premultiplied[size_t(i) + 2], f);
                            ASSERT_EQ(out[size_t(i)], PremultipliedFormula(
                                                          tinting, destination[size_t(i)], s, tint))
                                << "fraction " << f;
                        }
                    }
                }
            }
        }
    }
}

TEST(PixelMath, PremultipliedBlendsLeaveTheDestinationUnderTransparentPixels) {
    for (uint32_t d : {0u, 0x12345678u, 0xFFFFFFFFu, 0x80FF0080u}) {
        // The destination comes back bit for bit, even for 0x80FF0080, where one channel is above
        // the opacity.
        EXPECT_EQ(pixel::OverPremultiplied(d, 0), d);
        EXPECT_EQ(pixel::OverPremultiplied(d, 0xFF102030u), 0xFF102030u);
        // The source is opaque here; it is the tint's opacity of 0 that makes it vanish.
        EXPECT_EQ(
            pixel::OverStraight<Tinting::Full>(d, 0xFF102030u, QuadTint(Rgba8{255, 255, 255, 0})),
            d);
    }
}

// A picture like the game's art: transparent margins, soft edges, colours that change from
// texel to texel.
Texture& Art(World& world, int w, int h) {
    Texture& texture = CreateTexture(world, "art", w, h);
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The margin changes from row to row between 2 and 5 texels: rows 0 to 3 get 2, 3, 4
            // and 5, and row 4 gets 2 again.
            const int margin = 2 + (y * 5) % 4;
            if (x < margin || x >= w - margin || y < 1 || y >= h - 1) {
                continue;
            }
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 11 + y);
            p[1] = uint8_t(y * 13);
            p[2] = uint8_t(200 - x);
            // The left edge and the top drawn row are soft at 90, whatever the diagonal says.
            // Elsewhere each seventh diagonal gets 180, as texel (10, 4) does since 14 divides by
            // 7, and the rest are opaque.
            p[3] = x == margin || y == 1 ? 90 : (x + y) % 7 == 0 ? 180 : 255;
        }
    }
    texture.SetPixels(w, h, std::move(pixels));
    return texture;
}

struct PieceCase {
    const char* name;
    QuadCorners corners;
    Rgba8 tint;
};

class DrawnInPieces : public ::testing::TestWithParam<PieceCase> {
protected:
    static constexpr int kSize = 96;

    // The background and the picture, each command clipped to `clip`, over `frame`.
    void Draw(FrameBuffer& frame, const PixelBounds& clip, int rowBegin, int rowEnd) {
        DrawList list;
        list.Add(ClearCommand{clip, {30, 60, 90, 255}});
        TexturedQuadCommand quad;
        // The source rectangle takes 19 of the texture's 21 rows. When no quad is made, the list
        // holds the clear alone, which still paints the clip.
        if (MakeTexturedQuad(*texture, {0, 0, double(texture->GetWidth()), 19.0},
                             GetParam().corners, clip, GetParam().tint, &spans, quad)) {
            list.Add(quad);
        }
        Rasterize(list, frame, rowBegin, rowEnd);
    }

    World world;
    // Built inside `world`, which therefore has to be declared before it.
    Texture* texture = &Art(world, 29, 21);
    // Shared by all draws of one test, so later draws, on other units or with other clips, may
    // meet spans that earlier ones left here.
    TexelSpanCache spans;
};

// The reference is one whole draw with the baseline loops. Each unit then draws the picture whole,
// in bands and in tiles, and each result must equal that reference byte for byte.
TEST_P(DrawnInPieces, GivesTheBytesOfTheWholePicture) {
    VectorUnitsGuard guard;
    const PixelBounds all{0, 0, kSize, kSize};
    pixel::UseVectorUnits(VectorUnits::Baseline);
    FrameBuffer whole(kSize, kSize);
    Draw(whole, all, 0, kSize);
    FrameBuffer background(kSize, kSize);
    background.Fill({30, 60, 90, 255});
    // Without this check the test would pass even if no quad were ever drawn, as all frames would
    // hold just the background.
    ASSERT_NE(whole.Bytes(), background.Bytes());  // the picture shows

    for (VectorUnits units : pixel::AvailableVectorUnits()) {
        SCOPED_TRACE(pixel::NameOf(units));
        pixel::UseVectorUnits(units);
        FrameBuffer again(kSize, kSize);
        Draw(again, all, 0, kSize);
        EXPECT_EQ(again.Bytes(), whole.Bytes());

        // Bands of rows of uneven heights.
        FrameBuffer banded(kSize, kSize);
        // The bands begin at rows 0, 1, 5, 12, 22, 35, 51, 70 and 92. The last one asks for rows
        // up to 117 of a frame of 96, so the end passed to the rasterizer may lie beyond the
        // frame.
        for (int begin = 0, height = 1; begin < kSize; begin += height, height += 3) {
            Draw(banded, all, begin, begin + height);
        }
        EXPECT_EQ(banded.Bytes(), whole.Bytes());

        // Rectangles that tile the frame, cut at odd columns and rows.
        FrameBuffer tiled(kSize, kSize);
        // Neighbouring cuts give 36 tiles that meet without overlap. Cuts 0 and 1, and 13 and 14,
        // make tiles a single pixel wide or high.
        const int cuts[] = {0, 1, 13, 14, 40, 77, kSize};
        for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
            for (size_t j = 0; j + 1 < std::size(cuts); ++j) {
                Draw(tiled, {cuts[i], cuts[j], cuts[i + 1], cuts[j + 1]}, 0, kSize);
            }
        }
        EXPECT_EQ(tiled.Bytes(), whole.Bytes());
    }
}

// The second corner less the first gives the picture's width edge, the third less the first its
// height edge. The source is 29 x 19 texels, so "OwnSize" spans 29 x 19 pixels, "TwiceItsSize" 58
// x 38 and "Smaller" 20.3 x 13.3. "MagnifiedSmoothly" starts 7 pixels left of the frame, and
// "MirroredAndMagnified" has its second corner left of its first.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawnInPieces,
    ::testing::Values(
        PieceCase{"OwnSize", {{10.0, 40.0}, {39.0, 40.0}, {10.0, 21.0}}, kWhite},
        PieceCase{"OwnSizeHalfPixel", {{10.5, 40.5}, {39.5, 40.5}, {10.5, 21.5}}, kWhite},
        PieceCase{"TwiceItsSize", {{3.0, 80.0}, {61.0, 80.0}, {3.0, 42.0}}, kWhite},
        PieceCase{"Smaller", {{5.0, 30.0}, {25.3, 30.0}, {5.0, 16.7}}, {255, 128, 0, 200}},
        PieceCase{"MagnifiedSmoothly", {{-7.0, 95.0}, {88.3, 95.0}, {-7.0, 26.2}}, kWhite},
        PieceCase{
            "MagnifiedAndFaded", {{2.0, 90.0}, {94.0, 90.0}, {2.0, 0.0}}, {255, 255, 255, 140}},
        PieceCase{
            "MagnifiedAndTinted", {{2.0, 90.0}, {94.0, 90.0}, {2.0, 0.0}}, {255, 240, 247, 235}},
        PieceCase{"MirroredAndMagnified", {{90.0, 92.0}, {1.0, 92.0}, {90.0, 3.0}}, kWhite},
        PieceCase{"Turned", {{10.0, 60.0}, {70.0, 30.0}, {35.0, 90.0}}, {255, 255, 255, 180}},
        PieceCase{"TurnedAtItsSize", {{20.0, 50.0}, {47.0, 60.0}, {27.0, 30.0}}, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
