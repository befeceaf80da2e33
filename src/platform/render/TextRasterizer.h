#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// A font at one size and style.
struct FontFace {
    int pixelSize = 14;
    bool italic = false;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

struct FontMetrics {
    int ascent = 0;      // pixels from the top of a line to its baseline
    int descent = 0;     // pixels from the baseline down to the bottom of a line
    int lineHeight = 0;  // pixels from one baseline to the next
};

// One line of text as 8-bit coverage (0 = no ink, 255 = full ink), rows from the top; row 0 is
// the top of the line, the baseline is `ascent` rows below it.
struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height values
};

// Turns text into pixels. The renderer lays text out (wrapping, alignment, styled runs) and
// asks this for metrics, widths and the coverage of single lines; it never calls it from more
// than one thread. Text is UTF-8.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    virtual FontMetrics Metrics(const FontFace& face) = 0;
    // The width the text takes on a line, in pixels.
    virtual int MeasureWidth(std::string_view text, const FontFace& face) = 0;
    // Empty (0 x 0) for empty text or when the text cannot be drawn.
    virtual CoverageMask Rasterize(std::string_view text, const FontFace& face) = 0;
};

}  // namespace platform
