/*
 * Opens real font files with FreeTypeTextRasterizer and checks metrics, widths and masks by the
 * properties of the ink, not against stored pictures. InkOf and MeanInkColumn reduce a
 * CoverageMask to bounds, a sum and a mean column, which the tests compare between masks or with
 * the font's metrics. The fixture opens an upright and an oblique font; some tests also open the
 * upright one alone, where italic text has to be made by slanting it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "platform/backends/freetype/FreeTypeTextRasterizer.h"
#include "platform/base/Log.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The build must define BACKENDS_TEST_FONT_DIR as the path of the folder with the test fonts. The
// two paths below are built from this one during start-up, in the order of declaration, so it must
// stay above them.
const fs::path kFonts = BACKENDS_TEST_FONT_DIR;
const fs::path kUpright = kFonts / "DejaVuSans.ttf";
const fs::path kOblique = kFonts / "DejaVuSans-Oblique.ttf";

// Reports a failure but still returns null, because a fatal assertion cannot be used in a function
// that returns a value. Callers must therefore check the result before using it.
std::unique_ptr<FreeTypeTextRasterizer> OpenFonts(const fs::path& regular, const fs::path& italic) {
    std::string problem;
    auto fonts = FreeTypeTextRasterizer::Open(regular, italic, problem);
    EXPECT_NE(fonts, nullptr) << problem;
    return fonts;
}

// The bounds start inside out, so the first inked pixel sets all four. A mask without ink keeps
// right and bottom at -1 and sum at 0, so check sum before using left or top.
struct Ink {
    int left = 1 << 30;
    int right = -1;  // the last inked column
    int top = 1 << 30;
    int bottom = -1;  // the last inked row
    long sum = 0;
};

Ink InkOf(const CoverageMask& mask) {
    Ink ink;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Rows follow each other without padding: in a mask 10 wide, row 2 and column 3 are at
            // 2 * 10 + 3 = 23. The cast comes before the product, so that a large mask does not
            // overflow int.
            if (const int c = mask.coverage[size_t(y) * mask.width + x]; c > 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.sum += c;
            }
        }
    }
    return ink;
}

// The ink-weighted mean column of the rows [rowBegin, rowEnd).
double MeanInkColumn(const CoverageMask& mask, int rowBegin, int rowEnd) {
    double weighted = 0;
    double total = 0;
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const int c = mask.coverage[size_t(y) * mask.width + x];
            weighted += double(c) * x;
            total += c;
        }
    }
    // Ink of 100 in column 2 and 300 in column 4 gives (200 + 1200) / 400 = 3.5. Rows without ink
    // give -1 instead of a division by zero.
    return total > 0 ? weighted / total : -1;
}

// Text from a buffer of exactly its size, so that the sanitizer catches a read past its end.
class ExactText {
public:
    // No terminating zero is copied, so code that relies on one reads out of bounds and is caught.
    explicit ExactText(const std::string& bytes)
        : bytes_(new char[bytes.size()]), size_(bytes.size()) {
        std::memcpy(bytes_.get(), bytes.data(), size_);
    }
    // The view borrows the buffer and must not outlive this object.
    std::string_view View() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_;
};

// ---- opening --------------------------------------------------------------------------------

struct OpenCase {
    const char* name;
    fs::path regular;
    fs::path italic;
    fs::path named;  // the file the problem must name
};

class OpeningFonts : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpeningFonts, AFileThatCannotBeOpenedGivesNullAndOneSentenceNamingIt) {
    const OpenCase& c = GetParam();
    std::string problem;
    // One bad path is enough for null: in the MissingItalic case the upright font is fine, and the
    // result is still no rasterizer.
    EXPECT_EQ(FreeTypeTextRasterizer::Open(c.regular, c.italic, problem), nullptr);
    // The text looked for ends in a colon and a space, after which the reason follows.
    EXPECT_THAT(problem, ::testing::HasSubstr("cannot open the font " + c.named.string() + ": "));
    EXPECT_THAT(problem, ::testing::Not(::testing::HasSubstr("\n")));
}

// The cases cover a path that does not exist, in either position, a file that exists but holds no
// font, and a folder. An empty italic path is no failure; it means that there is no italic font.
INSTANTIATE_TEST_SUITE_P(
    Failures, OpeningFonts,
    ::testing::Values(
        OpenCase{"MissingUpright", kFonts / "Missing.ttf", {}, kFonts / "Missing.ttf"},
        OpenCase{"MissingItalic", kUpright, kFonts / "Missing-Italic.ttf",
                 kFonts / "Missing-Italic.ttf"},
        OpenCase{"NotAFont", kFonts / "DejaVu-LICENSE.txt", {}, kFonts / "DejaVu-LICENSE.txt"},
        OpenCase{"AFolder", kFonts, {}, kFonts}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(FreeTypeText, AFontGoneBeforeItsFirstUseDrawsNothingAndIsLoggedOnce) {
    const testsupport::TempFolder folder("freetype_test");
    const fs::path copy = folder / "Sans.ttf";
    fs::copy_file(kUpright, copy, fs::copy_options::overwrite_existing);
    std::unique_ptr<FreeTypeTextRasterizer> fonts = OpenFonts(copy, {});
    ASSERT_NE(fonts, nullptr);
    // Open has already succeeded, so the loss can only be noticed when a size is first needed.
    // From there on there is no problem text to fill in, and the calls have to answer with empty
    // results.
    fs::remove(copy);

    LogCapture log;
    const FontMetrics metrics = fonts->Metrics({20, false});
    EXPECT_EQ(metrics.lineHeight, 0);
    EXPECT_EQ(fonts->MeasureWidth("Hello", {20, false}), 0);
    // There is no italic font here, so the italic request depends on the same lost file. It asks
    // for another size as well, yet must not add a second error.
    EXPECT_EQ(fonts->Rasterize("Hello", {30, true}).width, 0);
    // Three calls failed but one line is logged, and it names the size of the first call, 20.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0],
                ::testing::HasSubstr("Cannot open the font " + copy.string() + " at 20 pixels"));
}

// ---- text -----------------------------------------------------------------------------------

class FreeTypeTextTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the fonts are opened anew every time. A
    // failed opening leaves null here, which is why the tests begin with an assertion.
    std::unique_ptr<FreeTypeTextRasterizer> fonts = OpenFonts(kUpright, kOblique);
    const FontFace upright{40, false};
    const FontFace italic{40, true};
};

TEST_F(FreeTypeTextTest, EmptyTextTakesNoRoomAndHasNoPixels) {
    ASSERT_NE(fonts, nullptr);
    for (const FontFace& face : {upright, italic}) {
        EXPECT_EQ(fonts->MeasureWidth("", face), 0);
        const CoverageMask mask = fonts->Rasterize("", face);
        EXPECT_EQ(mask.width, 0);
        // Empty text has no height either; it does not give a blank mask one line high.
        EXPECT_EQ(mask.height, 0);
        EXPECT_TRUE(mask.coverage.empty());
    }
}

TEST_F(FreeTypeTextTest, MalformedBytesDrawAsTheReplacementCharacter) {
    ASSERT_NE(fonts, nullptr);
    const CoverageMask replaced = fonts->Rasterize("A\xEF\xBF\xBD", upright);  // A U+FFFD
    // Makes sure that the replacement character leaves ink. If it were blank, malformed bytes that
    // were silently dropped could pass the comparisons below.
    EXPECT_GT(InkOf(replaced).sum, InkOf(fonts->Rasterize("A", upright)).sum);
    // A byte that never occurs in UTF-8, a continuation byte without a lead, and three sequences
    // that the end cuts short. Each must count as one replacement, however many bytes it has.
    for (const char* malformed : {"A\xFF", "A\x80", "A\xE2\x82", "A\xF0\x9F\x98", "A\xED\x9F"}) {
        const ExactText text(malformed);
        const CoverageMask mask = fonts->Rasterize(text.View(), upright);
        EXPECT_EQ(mask.coverage, replaced.coverage) << malformed;
        EXPECT_EQ(fonts->MeasureWidth(text.View(), upright), replaced.width) << malformed;
    }
}

TEST_F(FreeTypeTextTest, ACharacterTheFontLacksDrawsTheMissingGlyphShape) {
    ASSERT_NE(fonts, nullptr);
    // Two private-use characters, which the font has no glyph for.
    const CoverageMask first = fonts->Rasterize("\xEE\x80\x80", upright);
    const CoverageMask second = fonts->Rasterize("\xF4\x8F\xBF\xBD", upright);
    EXPECT_GT(InkOf(first).sum, 0);
    // The characters differ but the shape is the same, so both came from the font's one missing
    // glyph.
    EXPECT_EQ(first.coverage, second.coverage);
    // The missing glyph also takes up room in the line; it is not drawn over its neighbours.
    EXPECT_GT(fonts->MeasureWidth("a\xEE\x80\x80z", upright), fonts->MeasureWidth("az", upright));
}

TEST_F(FreeTypeTextTest, KernedPairsSitCloserThanTheirLettersApart) {
    ASSERT_NE(fonts, nullptr);
    for (const char* pair : {"AV", "Ta", "Wa"}) {
        const std::string text(pair);
        const int apart = fonts->MeasureWidth(text.substr(0, 1), upright) +
                          fonts->MeasureWidth(text.substr(1), upright);
        // Widths are whole pixels, so rounding alone could make a pair one pixel narrower. The
        // pair has to be at least two pixels narrower to count as kerned.
        EXPECT_LT(fonts->MeasureWidth(text, upright), apart - 1) << pair;
    }
}

TEST_F(FreeTypeTextTest, TheMeasuredWidthIsTheMasksWidth) {
    ASSERT_NE(fonts, nullptr);
    // With no italic font, the slanted faces below come from the upright font, while the fixture's
    // rasterizer takes them from the oblique one. Both ways must agree on the width.
    std::unique_ptr<FreeTypeTextRasterizer> slanting = OpenFonts(kUpright, {});
    ASSERT_NE(slanting, nullptr);
    for (FreeTypeTextRasterizer* rasterizer : {fonts.get(), slanting.get()}) {
        for (int size : {9, 14, 40}) {
            for (bool slanted : {false, true}) {
                const FontFace face{size, slanted};
                // The texts bring in what can make the two widths differ: letters that reach
                // beyond their own room, spaces without ink at either end, kerned pairs and
                // characters of two bytes.
                for (const char* text : {"Choose your doll", "jump", "fij", " ", "  x  ", "AV To",
                                         "\xC3\x89t\xC3\xA9 \xC3\x85ngstr\xC3\xB6m", "f"}) {
                    const CoverageMask mask = rasterizer->Rasterize(text, face);
                    EXPECT_EQ(rasterizer->MeasureWidth(text, face), mask.width)
                        << "\"" << text << "\" at " << size << (slanted ? " italic" : "");
                    // InkOf and MeanInkColumn rely on this when they use the width as the distance
                    // between rows.
                    EXPECT_EQ(mask.coverage.size(), size_t(mask.width) * mask.height);
                }
            }
        }
    }
}

// Ink left of the first glyph's origin (a slanted descender, a negative side bearing) widens
// the mask rather than being cut: a glyph alone carries as much ink as after a space.
TEST_F(FreeTypeTextTest, InkLeftOfTheFirstOriginIsKept) {
    ASSERT_NE(fonts, nullptr);
    std::unique_ptr<FreeTypeTextRasterizer> slanting = OpenFonts(kUpright, {});
    ASSERT_NE(slanting, nullptr);
    for (FreeTypeTextRasterizer* rasterizer : {fonts.get(), slanting.get()}) {
        for (const FontFace& face : {upright, italic}) {
            for (const std::string letter : {"j", "y", "f", "J", "g"}) {
                // After a space, ink that reaches to the left falls into the room of the space and
                // is complete. A smaller sum for the letter alone would mean that its left edge
                // was cut.
                EXPECT_EQ(InkOf(rasterizer->Rasterize(letter, face)).sum,
                          InkOf(rasterizer->Rasterize(" " + letter, face)).sum)
                    << letter << (face.italic ? " italic" : "");
            }
        }
    }
}

TEST_F(FreeTypeTextTest, TheBaselineIsAscentRowsBelowTheTopOfTheMask) {
    ASSERT_NE(fonts, nullptr);
    for (int size : {10, 20, 40, 72}) {
        for (bool slanted : {false, true}) {
            const FontFace face{size, slanted};
            const FontMetrics metrics = fonts->Metrics(face);
            // The line height may fall one pixel short of ascent and descent together, but no
            // more.
            EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent - 1) << size;
            const CoverageMask flat = fonts->Rasterize("H", face);  // sits on the baseline
            EXPECT_GE(flat.height, metrics.ascent + metrics.descent) << size;
            // Rows count from 0 at the top, so with an ascent of 38 the rows 0 to 37 lie above the
            // baseline, and the foot of the H is in row 37.
            EXPECT_EQ(InkOf(flat).bottom, metrics.ascent - 1) << size;
            const Ink descending = InkOf(fonts->Rasterize("g", face));
            EXPECT_GT(descending.bottom, metrics.ascent) << size;
            // The last row of the ascent and descent together is one less than their sum, so the
            // tail of the g must end within them.
            EXPECT_LT(descending.bottom, metrics.ascent + metrics.descent) << size;
        }
    }
}

// ---- italics and sizes ----------------------------------------------------------------------

struct SlantCase {
    const char* name;
    fs::path regular;
    fs::path italic;
    // Whether the italic face is asked for. It is kept apart from the result below, because an
    // oblique font given as the regular one leans without being asked.
    bool italicFace;
    bool slanted;  // whether the text leans
};

class Italics : public ::testing::TestWithParam<SlantCase> {};

// An upright stroke: the mean column of its top rows is right of its bottom rows' when slanted.
TEST_P(Italics, ComeFromTheItalicFontOrTheUprightOneSlanted) {
    const SlantCase& c = GetParam();
    std::unique_ptr<FreeTypeTextRasterizer> fonts = OpenFonts(c.regular, c.italic);
    ASSERT_NE(fonts, nullptr);
    const FontFace face{60, c.italicFace};
    const CoverageMask stroke = fonts->Rasterize("l", face);
    const Ink ink = InkOf(stroke);
    ASSERT_GT(ink.sum, 0);
    // With ink in rows 10 to 49 a quarter is 10 rows, so rows 10 to 19 are compared with rows 40
    // to 49. The ends passed below are exclusive, hence the + 1 at the bottom. The face must be
    // large enough for at least four inked rows, or both ranges are empty.
    const int quarter = (ink.bottom - ink.top + 1) / 4;
    const double lean = MeanInkColumn(stroke, ink.top, ink.top + quarter) -
                        MeanInkColumn(stroke, ink.bottom + 1 - quarter, ink.bottom + 1);
    if (c.slanted) {
        // The lean is positive when the top is further right. The gap between 1 and 4 pixels keeps
        // the two outcomes clearly apart.
        EXPECT_GT(lean, 4.0);
    } else {
        EXPECT_NEAR(lean, 0.0, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, Italics,
    ::testing::Values(SlantCase{"Upright", kUpright, {}, false, false},
                      SlantCase{"UprightSlantedWithoutAnItalicFont", kUpright, {}, true, true},
                      SlantCase{"FromTheItalicFont", kUpright, kOblique, true, true},
                      // An upright font given as the italic one is used as it is, not slanted.
                      SlantCase{"FromAnUprightItalicFont", kOblique, kUpright, true, false},
                      SlantCase{"UprightFromAnObliqueRegularFont", kOblique, kUpright, false,
                                true}),
    [](const ::testing::TestParamInfo<SlantCase>& info) { return std::string(info.param.name); });

struct SizeCase {
    int asked;
    int drawnAt;
};

// Takes its parameter through WithParamInterface, because TestWithParam would bring in a second
// Test base beside the one of the fixture.
class Sizes : public FreeTypeTextTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(Sizes, OutsideOneTo512AreClamped) {
    ASSERT_NE(fonts, nullptr);
    const SizeCase& c = GetParam();
    for (bool slanted : {false, true}) {
        const FontFace asked{c.asked, slanted};
        const FontFace drawn{c.drawnAt, slanted};
        // Nothing is compared with fixed numbers: a size out of range must give the same results
        // as the bound it is clamped to, 513 the same as 512 and -7 the same as 1.
        EXPECT_EQ(fonts->Metrics(asked).ascent, fonts->Metrics(drawn).ascent);
        EXPECT_EQ(fonts->Metrics(asked).lineHeight, fonts->Metrics(drawn).lineHeight);
        EXPECT_EQ(fonts->MeasureWidth("Hg", asked), fonts->MeasureWidth("Hg", drawn));
        EXPECT_EQ(fonts->Rasterize("Hg", asked).coverage, fonts->Rasterize("Hg", drawn).coverage);
    }
    // Even at size 1 a line must keep some height.
    EXPECT_GT(fonts->Metrics({c.drawnAt, false}).lineHeight, 0);
}

INSTANTIATE_TEST_SUITE_P(Bounds, Sizes,
                         ::testing::Values(SizeCase{0, 1}, SizeCase{-7, 1}, SizeCase{513, 512},
                                           SizeCase{100000, 512}));

// Guards the clamping test, which would also pass if the size were ignored altogether.
TEST_F(FreeTypeTextTest, SizesAtTheBoundsDiffer) {
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->Metrics({512, false}).lineHeight, 10 * fonts->Metrics({1, false}).lineHeight);
}

TEST_F(FreeTypeTextTest, AnOverlongLineIsCutAtTheWidestLine) {
    ASSERT_NE(fonts, nullptr);
    const std::string text(2000, 'W');
    const FontFace face{100, false};
    // Measuring and drawing must apply the same limit, or a caller that sets aside the measured
    // width would get a mask of another size.
    EXPECT_EQ(fonts->MeasureWidth(text, face), FreeTypeTextRasterizer::kWidestLine);
    const CoverageMask mask = fonts->Rasterize(text, face);
    EXPECT_EQ(mask.width, FreeTypeTextRasterizer::kWidestLine);
    // Ink in the last 100 columns shows that the line was drawn up to the limit, and not left
    // blank or ended early.
    EXPECT_GT(InkOf(mask).right, FreeTypeTextRasterizer::kWidestLine - 100);
}

}  // namespace
