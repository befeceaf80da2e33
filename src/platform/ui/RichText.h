#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color;
    bool italic = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text with rich-text tags into styled runs, in order, for the renderer:
//   <i>...</i>               italic
//   <color=#rrggbb>...</color>, <color=#rrggbbaa>, <color=name>   colour (names like red, blue,
//                            orange; hex digits in either case)
// Tags nest. A tag that is not one of these, has a bad value, or closes something that is not
// open is kept as literal text; tags left open run to the end. Adjacent runs with the same
// style are merged, and empty runs are dropped. `baseColor` is the colour outside any
// <color> tag.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);

// The colour of a rich-text colour value ("#ff8000", "#ff800080" or a name); false if it is
// none.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace platform
