/*
 * Checks how styled runs of text become placed pieces, and how a cache saves repeated font work. A
 * fake font with fixed character sizes stands in for a real rasterizer, so each expected position
 * can be worked out by hand. The layout tests pass runs, a pixel size, an anchor, a rectangle and
 * a wrap mode to LayOutText, then compare the pieces as text with x and y. The cache test reads
 * the fake font's call counters to tell a cached answer from a fresh one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/TextCache.h"
#include "platform/render/TextLayout.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

namespace {

// Every character is 10 pixels wide; a line is 20 high with the baseline 16 down (italics 18,
// to show that pieces keep one baseline). Counts its calls, for the cache tests.
class BoxFont : public TextRasterizer {
public:
    // The first number is the distance from the top of a piece down to its baseline, so an italic
    // piece has to start 2 pixels higher than an upright one to share a baseline.
    FontMetrics Metrics(const FontFace& face) override { return {face.italic ? 18 : 16, 4, 20}; }
    int MeasureWidth(std::string_view text, const FontFace&) override {
        ++measures;
        return int(text.size()) * 10;
    }
    CoverageMask Rasterize(std::string_view text, const FontFace&) override {
        ++rasterizations;
        // One coverage byte per pixel, all fully covered: "hello" gives a 50 x 20 mask of 1000
        // bytes.
        return {int(text.size()) * 10, 20, std::vector<uint8_t>(text.size() * 10 * 20, 255)};
    }
    int measures = 0;
    int rasterizations = 0;
};

std::vector<TextRun> Plain(std::string text) {
    return {TextRun{std::move(text), Color::White(), false}};
}

// Placed pieces as (text, x, y).
std::vector<std::tuple<std::string, int, int>> Pieces(const std::vector<PlacedText>& placed) {
    // Tuples let FieldsAre match text and position together, so a failure shows the whole piece.
    std::vector<std::tuple<std::string, int, int>> out;
    for (const PlacedText& p : placed) {
        out.emplace_back(p.text, p.x, p.y);
    }
    return out;
}

TEST(TextLayout, WordsWrapToTheWidthAndTrailingSpacesDoNotCount) {
    BoxFont font;
    // "aaa bbb" is 70 wide; "aaa bbb " would be 80 but the space does not count.
    auto placed = LayOutText(Plain("aaa bbb ccc"), 20, TextAnchor::UpperLeft, {70, 100},
                             TextWrap::Words, font);
    // A line may fill the width exactly: 70 fits into 70. The space at the break belongs to
    // neither piece, so "ccc" starts at x = 0.
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("aaa bbb", 0, 0), FieldsAre("ccc", 0, 20)));
}

TEST(TextLayout, LineFeedsBreakAndALongWordOverflowsItsOwnLine) {
    BoxFont font;
    auto placed = LayOutText(Plain("a\nbbbbbbbbbb c"), 20, TextAnchor::UpperLeft, {50, 100},
                             TextWrap::Words, font);
    // The ten letters are 100 wide in a rectangle of 50. The word is neither split nor dropped; it
    // gets a line to itself, and "c" moves on to the third line at y = 40.
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("a", 0, 0), FieldsAre("bbbbbbbbbb", 0, 20),
                                            FieldsAre("c", 0, 40)));
}

TEST(TextLayout, WithoutWrappingOnlyLineFeedsBreak) {
    BoxFont font;
    auto placed = LayOutText(Plain("aaa bbb ccc\nd"), 20, TextAnchor::UpperLeft, {30, 100},
                             TextWrap::None, font);
    // The first line is 110 wide in a rectangle of 30 and still stays in one piece.
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("aaa bbb ccc", 0, 0), FieldsAre("d", 0, 20)));
}

struct AlignCase {
    TextAnchor alignment;
    int x;
    int y;
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInTheRectangle) {
    BoxFont font;
    // A 40 x 20 line in a 100 x 60 rectangle.
    auto placed =
        LayOutText(Plain("abcd"), 20, GetParam().alignment, {100, 60}, TextWrap::Words, font);
    // The free space is 100 - 40 = 60 across and 60 - 20 = 40 down. Centre and middle take half of
    // it (30 and 20), right and lower take all of it (60 and 40).
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("abcd", GetParam().x, GetParam().y)));
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperCenter, 30, 0},
                                           AlignCase{TextAnchor::UpperRight, 60, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 20},
                                           AlignCase{TextAnchor::MiddleCenter, 30, 20},
                                           AlignCase{TextAnchor::LowerRight, 60, 40}));

TEST(TextLayout, EachLineIsAlignedOnItsOwn) {
    BoxFont font;
    auto placed =
        LayOutText(Plain("aaaa bb"), 20, TextAnchor::UpperCenter, {60, 100}, TextWrap::Words, font);
    // The whole text is 70 wide and breaks at 60. Each line is then centred by its own width: (60
    // - 40) / 2 = 10 and (60 - 20) / 2 = 20.
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("aaaa", 10, 0), FieldsAre("bb", 20, 20)));
}

TEST(TextLayout, LinesBeyondTheHeightAreDroppedButTheFirstStays) {
    BoxFont font;
    auto three =
        LayOutText(Plain("a\nb\nc"), 20, TextAnchor::UpperLeft, {100, 45}, TextWrap::Words, font);
    // Two lines need 40 of the 45 pixels; the third would end at 60, so it is left out whole
    // rather than cut.
    EXPECT_THAT(Pieces(three), ElementsAre(FieldsAre("a", 0, 0), FieldsAre("b", 0, 20)));
    auto tiny =
        LayOutText(Plain("a\nb"), 20, TextAnchor::UpperLeft, {100, 5}, TextWrap::Words, font);
    // Even a height of 5, less than one line of 20, keeps the first line.
    EXPECT_THAT(Pieces(tiny), ElementsAre(FieldsAre("a", 0, 0)));
}

TEST(TextLayout, StyledRunsFollowEachOtherOnOneBaseline) {
    BoxFont font;
    const Color red{1, 0, 0, 1};
    // The third run begins with a space. It stands inside the line, so it keeps its width and
    // stays part of the piece.
    std::vector<TextRun> runs{{"ab", Color::White(), false}, {"cd", red, true}, {" e", red, false}};
    auto placed = LayOutText(runs, 20, TextAnchor::UpperLeft, {200, 100}, TextWrap::Words, font);
    ASSERT_EQ(placed.size(), 3u);
    // The line's baseline is 16 down, and the italic face needs 18 above it, so "cd" starts at y =
    // 16 - 18 = -2.
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("ab", 0, 0), FieldsAre("cd", 20, -2),
                                            FieldsAre(" e", 40, 0)));
    EXPECT_TRUE(placed[1].face.italic);
    EXPECT_EQ(placed[1].colour, red);
    EXPECT_EQ(placed[0].face.pixelSize, 20);
}

TEST(TextLayout, AWordMadeOfSeveralRunsWrapsAsOneWord) {
    BoxFont font;
    // No space separates "bb" from "cc", so they form one word of 40. After "aa " it would end at
    // 70, beyond 50, so both parts move down together although they remain separate pieces.
    std::vector<TextRun> runs{{"aa bb", Color::White(), false}, {"cc", Color::Black(), false}};
    auto placed = LayOutText(runs, 20, TextAnchor::UpperLeft, {50, 100}, TextWrap::Words, font);
    EXPECT_THAT(Pieces(placed), ElementsAre(FieldsAre("aa", 0, 0), FieldsAre("bb", 0, 20),
                                            FieldsAre("cc", 20, 20)));
}

TEST(TextLayout, NothingToLayOut) {
    BoxFont font;
    // No runs, a pixel size of 0 and text made only of spaces each give an empty result.
    EXPECT_TRUE(
        LayOutText({}, 20, TextAnchor::UpperLeft, {100, 100}, TextWrap::Words, font).empty());
    EXPECT_TRUE(LayOutText(Plain("a"), 0, TextAnchor::UpperLeft, {100, 100}, TextWrap::Words, font)
                    .empty());
    EXPECT_TRUE(
        LayOutText(Plain("   "), 20, TextAnchor::UpperLeft, {100, 100}, TextWrap::Words, font)
            .empty());
}

TEST(TextCache, KeepsWhatIsUsedAndDropsWhatWasNotAskedForLately) {
    BoxFont font;
    TextCache cache(font, /*idleFrames=*/2);
    const FontFace face{20, false};
    const CoverageMask& mask = cache.MaskOf("hello", face);
    EXPECT_EQ(mask.width, 50);
    // Same text and face as before, so the font must not be asked again; the counters below stay
    // at 1.
    cache.MaskOf("hello", face);
    EXPECT_EQ(cache.MeasureWidth("hello", face), 50);
    cache.MeasureWidth("hello", face);
    EXPECT_EQ(font.rasterizations, 1);
    EXPECT_EQ(font.measures, 1);
    cache.MaskOf("hello", {20, true});  // another face is another mask
    EXPECT_EQ(font.rasterizations, 2);

    // The upright mask is asked for before each of the three EndFrame calls, the italic one in
    // none of these frames. With two idle frames allowed, the italic mask is gone by the third.
    for (int frame = 0; frame < 3; ++frame) {
        cache.MaskOf("hello", face);  // still in use
        cache.EndFrame();
    }
    EXPECT_EQ(cache.CachedMaskCount(), 1u);  // the italic one went
    cache.MaskOf("hello", face);
    // Still 2: the upright mask survived the clean-up and did not have to be drawn again.
    EXPECT_EQ(font.rasterizations, 2);
}

}  // namespace
