#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

struct GUIStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int32_t fontSize = 0;  // pixels; 0 uses the font's default size
    Color textColor = Color::White();
    // A rim drawn around the glyphs (OutlineWidth pixels wide), so that the text reads on any
    // background; transparent: none.
    Color outlineColor = Color::Clear();

    // The rim's width for this style: a 24th of the font size, at least one pixel.
    int OutlineWidth() const;
};

// A label as the immediate-mode GUI recorded it. Its rectangle is in screen pixels measured
// from the top-left corner, y growing downwards, as immediate-mode GUIs do (unlike the rest of
// the interface, which measures from the bottom-left).
struct GuiLabel {
    Rect position;
    std::string text;
    GUIStyle style;
};

// What the immediate-mode GUI draws in one frame of a world, in call order: kept in the world's
// storage once something draws labels (the frame composer), which clears it before the frame's
// GUI pass and draws it after.
class GuiDrawList {
public:
    void AddLabel(const Rect& position, std::string_view text, const GUIStyle& style) {
        labels_.push_back({position, std::string(text), style});
    }
    const std::vector<GuiLabel>& Labels() const { return labels_; }
    void Clear() { labels_.clear(); }

private:
    std::vector<GuiLabel> labels_;
};

// The immediate-mode GUI, called from components' OnGUI. Calls are recorded into the draw list
// of the world whose GUI pass runs; in a world that draws nothing (no draw list) they are
// dropped.
class GUI {
public:
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style = {});
};

}  // namespace platform
