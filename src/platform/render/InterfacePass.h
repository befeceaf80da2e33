#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/TexelSpanCache.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace platform {

class World;

// Draws the interface over a frame of the screen's size: the canvases' layers back to front,
// each layer's images and texts in hierarchy order, clipped by their masks; and the
// immediate-mode labels on top. `text` may be null (texts are then not drawn).
class InterfacePass {
public:
    InterfacePass(TexelSpanCache& spans, TextCache* text) : spans_(spans), text_(text) {}

    void AddCanvases(DrawList& list, const World& world, int width, int height);
    void AddGuiLabels(DrawList& list, const GuiDrawList& labels, int width, int height);
    void AddGuiLabel(DrawList& list, const GuiLabel& label, int width, int height);

    // One image in `screenRect` (screen pixels, origin bottom-left), within `clip`.
    void AddImage(DrawList& list, const Image& image, Rect screenRect, const PixelBounds& clip,
                  int frameHeight);
    // Styled text laid out in `box` (frame pixels: x from the left, y rows from the top).
    void AddText(DrawList& list, const std::vector<TextRun>& runs, int pixelSize,
                 TextAnchor alignment, TextWrap wrap, const Rect& box, const PixelBounds& clip);

    // The size labels get when their style leaves it at 0.
    static constexpr int kDefaultLabelPixelSize = 14;

private:
    TexelSpanCache& spans_;
    TextCache* text_;
};

}  // namespace platform
