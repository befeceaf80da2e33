#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/TextRasterizer.h"

struct FT_LibraryRec_;

namespace platform {

// Text through FreeType, from TrueType or OpenType font files: one for upright text and,
// optionally, one for italics (without it the upright font is slanted). Fonts are opened per
// pixel size on first use and kept. Needs no window, so headless runs draw the same text as the
// window.
//
// A line's mask starts at the leftmost of its pen origin and its ink, and ends at the rightmost
// of its ink and its pen's end; MeasureWidth gives that width. Glyph origins keep the fractions
// of their advances and kerning (a glyph is drawn at the pixel its origin falls in), glyphs are
// lightly hinted, and a character the font lacks is drawn as the font's missing-glyph shape.
class FreeTypeTextRasterizer : public TextRasterizer {
public:
    // Null, with the reason in `problem`, when a font file cannot be opened. `italic` may be
    // empty.
    static std::unique_ptr<FreeTypeTextRasterizer> Open(const std::filesystem::path& regular,
                                                        const std::filesystem::path& italic,
                                                        std::string& problem);
    ~FreeTypeTextRasterizer() override;
    FreeTypeTextRasterizer(const FreeTypeTextRasterizer&) = delete;
    FreeTypeTextRasterizer& operator=(const FreeTypeTextRasterizer&) = delete;

    FontMetrics Metrics(const FontFace& face) override;
    int MeasureWidth(std::string_view text, const FontFace& face) override;
    CoverageMask Rasterize(std::string_view text, const FontFace& face) override;

    // Sizes are kept within these bounds.
    static constexpr int kSmallestPixelSize = 1;
    static constexpr int kLargestPixelSize = 512;
    // A line is cut at this many pixels: glyphs past it are neither measured nor drawn, which
    // bounds a mask's size whatever text it is given.
    static constexpr int kWidestLine = 1 << 16;

private:
    struct Glyph;
    struct Font;
    // A glyph of a line, its bitmap's top-left corner from the pen's start and the baseline.
    struct PlacedGlyph {
        const Glyph* glyph;
        int x;
        int y;
    };
    // Where a line's glyphs go and the box around them and the pen.
    struct LaidOutLine {
        int left = 0;
        int right = 0;
        int bottom = 0;  // rows below the top of the line
    };

    FreeTypeTextRasterizer(FT_LibraryRec_* library, std::filesystem::path regular,
                           std::filesystem::path italic);
    // The font for that face; null (logged once) when it cannot be opened.
    Font* FontFor(const FontFace& face);
    const Glyph& GlyphOf(Font& font, unsigned index);
    // Fills placed_ with the line's glyphs.
    LaidOutLine LayOut(Font& font, std::string_view text);

    FT_LibraryRec_* library_;
    std::filesystem::path regular_;
    std::filesystem::path italic_;
    std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts_;
    std::vector<PlacedGlyph> placed_;  // kept between calls so that lines allocate nothing
    bool reportedFailure_ = false;
};

}  // namespace platform
