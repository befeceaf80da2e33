#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

enum class TextWrap {
    Words,  // lines break between words to fit the width (a word longer than a line overflows)
    None,   // lines break only at line feeds
};

// A stretch of one style placed on a line: its coverage mask goes with its top-left corner at
// (x, y) pixels from the top-left corner of the text's rectangle.
struct PlacedText {
    std::string text;
    FontFace face;
    Color colour;
    int x = 0;
    int y = 0;

    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// Lays styled runs out in a rectangle of `size` pixels: lines wrapped as `wrap` says, each
// line aligned as `alignment` says, lines one font line height apart. Lines that do not fit
// the rectangle's height are dropped, except the first, as a text box truncates.
std::vector<PlacedText> LayOutText(const std::vector<TextRun>& runs, int pixelSize,
                                   TextAnchor alignment, glm::vec2 size, TextWrap wrap,
                                   TextRasterizer& fonts);

}  // namespace platform
