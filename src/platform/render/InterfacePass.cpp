/*
 * Turns interface graphics into draw commands: images become solid rectangles or textured quads,
 * and texts become coverage masks. AddCanvases walks the layers in draw order and passes each
 * graphic to AddImage or AddText, while labels reach the same AddText through AddGuiLabel. Canvas
 * rectangles have their origin at the bottom left and are flipped to the frame's top-down rows on
 * the way; label positions are used as top-down already. Commands are only appended, so whatever
 * is added later covers what came before.
 */
#include "platform/render/InterfacePass.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/TexturedQuad.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTraversal.h"

namespace platform {
namespace {

// The pixels a screen rectangle (origin bottom-left) covers in a frame of `frameHeight` rows.
PixelBounds CoveredByScreenRect(const Rect& r, int frameHeight) {
    // The rectangle's upper edge becomes the smaller row: in a frame of 100 rows, y = 10 with
    // height 20 covers rows 70 to 90.
    return PixelBounds::Covering(r.x, double(frameHeight) - (r.y + r.height), r.x + r.width,
                                 double(frameHeight) - r.y);
}

// Keeps the sprite's shape inside the rectangle, sliding it by the rectangle's pivot as an
// image that preserves its aspect does.
Rect FitToAspect(Rect r, float spriteAspect, glm::vec2 pivot) {
    if (!(spriteAspect > 0.0f) || !(r.width > 0.0f) || !(r.height > 0.0f)) {
        return r;
    }
    // The side that is too long shrinks and the pivot shares out the slack. A 200 by 100 rectangle
    // with a square sprite and pivot 0.5 becomes 100 wide and moves right by 50.
    if (r.width / r.height > spriteAspect) {
        const float width = r.height * spriteAspect;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        const float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

// The part a filled image shows: fillAmount of the rectangle, from the side fillOrigin names.
Rect FilledPart(const Image& image, Rect r) {
    const float amount = image.GetFillAmount();
    // The far side is the right or, as y still points up here, the top. With width 200 and amount
    // 0.25, filling from there moves x by 150 and leaves a width of 50. Fill methods other than
    // Vertical are treated as horizontal.
    const bool fromFarSide = image.fillOrigin == 1;
    if (image.fillMethod == FillMethod::Vertical) {
        const float height = r.height * amount;
        if (fromFarSide) {
            r.y += r.height - height;
        }
        r.height = height;
    } else {
        const float width = r.width * amount;
        if (fromFarSide) {
            r.x += r.width - width;
        }
        r.width = width;
    }
    return r;
}

}  // namespace

void InterfacePass::AddImage(DrawList& list, const Image& image, Rect screenRect,
                             const PixelBounds& clip, int frameHeight) {
    const Rgba8 colour = Rgba8::FromColor(image.DrawnColor());
    if (colour.a == 0) {
        return;
    }
    const Sprite* sprite = image.DrawnSprite();
    // The height test guards the division below.
    if (sprite != nullptr && image.preserveAspect && sprite->rect.w > 0.0f) {
        const RectTransform* rect = FindComponent<RectTransform>(image.GetGameObject());
        screenRect = FitToAspect(screenRect, sprite->rect.z / sprite->rect.w,
                                 rect != nullptr ? rect->GetPivot() : glm::vec2(0.5f));
    }
    // `shown` limits only the pixels drawn. The corners further down still come from screenRect,
    // so a partly filled image is cut off, not squeezed.
    const Rect shown = image.type == ImageType::Filled ? FilledPart(image, screenRect) : screenRect;
    const PixelBounds bounds = CoveredByScreenRect(shown, frameHeight).Intersect(clip);
    if (bounds.IsEmpty()) {
        return;
    }
    // An image without a sprite is a plain rectangle of its colour, unlike one whose sprite has
    // lost its texture, which draws nothing.
    if (sprite == nullptr) {
        list.Add(SolidRectCommand{bounds, colour});
        return;
    }
    const Texture* texture = sprite->texture.Get();
    if (texture == nullptr) {
        return;  // the picture is gone: nothing to show
    }
    // The whole sprite maps onto the whole rectangle; a fill only narrows what is drawn.
    const double left = screenRect.x;
    // Widened to double before adding, so that the sum is not rounded to float.
    const double right = double(screenRect.x) + screenRect.width;
    const double top = double(frameHeight) - (double(screenRect.y) + screenRect.height);
    const double bottom = double(frameHeight) - screenRect.y;
    // Given as bottom left, bottom right and top left, in frame rows, so `top` is the smaller
    // number.
    const QuadCorners corners{{left, bottom}, {right, bottom}, {left, top}};
    TexturedQuadCommand command;
    if (MakeTexturedQuad(*texture, RegionOfSprite(*sprite, *texture), corners, bounds, colour,
                         &spans_, command)) {
        list.Add(command);
    }
}

void InterfacePass::AddText(DrawList& list, const std::vector<TextRun>& runs, int pixelSize,
                            TextAnchor alignment, TextWrap wrap, const Rect& box,
                            const PixelBounds& clip) {
    // text_ is null when the renderer has no fonts; texts are then left out and the rest of the
    // interface is still drawn.
    if (text_ == nullptr || runs.empty() || pixelSize <= 0) {
        return;
    }
    // The box is rounded once and the pieces add whole offsets to it, so a fractional position
    // moves the text as a block without changing the gaps between pieces.
    const int left = int(std::lround(box.x));
    const int top = int(std::lround(box.y));
    for (const PlacedText& piece :
         LayOutText(runs, pixelSize, alignment, box.Size(), wrap, *text_)) {
        const Rgba8 colour = Rgba8::FromColor(piece.colour);
        if (colour.a == 0) {
            continue;
        }
        const CoverageMask& mask = text_->MaskOf(piece.text, piece.face);
        if (mask.width <= 0 || mask.height <= 0) {
            continue;
        }
        CoverageMaskCommand command;
        command.x = left + piece.x;
        command.y = top + piece.y;
        command.maskWidth = mask.width;
        command.maskHeight = mask.height;
        // Only the address is stored, so the text cache has to keep the mask for as long as a list
        // uses it. FrameDamage also tells masks apart by this address.
        command.coverage = mask.coverage.data();
        command.colour = colour;
        // Clipping narrows the bounds alone; x, y and the mask size still describe the whole mask,
        // so the visible pixels keep their place in it.
        command.bounds =
            PixelBounds{command.x, command.y, command.x + mask.width, command.y + mask.height}
                .Intersect(clip);
        if (!command.bounds.IsEmpty()) {
            list.Add(command);
        }
    }
}

void InterfacePass::AddCanvases(DrawList& list, const World& world, int width, int height) {
    const PixelBounds frame{0, 0, width, height};
    for (Canvas* layer : LayersInDrawOrder(world)) {
        VisitLayer(*layer, [&](const DrawnGraphic& drawn) {
            // A clip rectangle can reach outside the frame, so it is cut to the frame here;
            // AddImage and AddText rely on the clip alone to keep commands inside.
            const PixelBounds clip =
                drawn.clipped ? CoveredByScreenRect(drawn.clipRect, height).Intersect(frame)
                              : frame;
            if (clip.IsEmpty()) {
                return;
            }
            // The class test is what makes the static_cast below it valid. Graphics that are
            // neither images nor texts add nothing.
            const ClassInfo& cls = drawn.graphic.GetClass();
            if (cls.IsA(ClassOf<Image>())) {
                AddImage(list, static_cast<const Image&>(drawn.graphic), drawn.screenRect, clip,
                         height);
            } else if (cls.IsA(ClassOf<Text>())) {
                const Text& text = static_cast<const Text&>(drawn.graphic);
                // The font size follows the canvas scale: size 14 at scale 1.5 is laid out at 21
                // pixels.
                const int pixelSize =
                    int(std::lround(float(text.fontSize) * drawn.canvas.GetScaleFactor()));
                const Rect& r = drawn.screenRect;
                // AddText expects the box's top edge counted from the top of the frame, hence the
                // flip.
                const Rect box{r.x, float(height) - (r.y + r.height), r.width, r.height};
                AddText(list, text.Runs(), pixelSize, text.alignment, TextWrap::Words, box, clip);
            }
        });
    }
}

void InterfacePass::AddGuiLabels(DrawList& list, const GuiDrawList& labels, int width, int height) {
    for (const GuiLabel& label : labels.Labels()) {
        AddGuiLabel(list, label, width, height);
    }
}

void InterfacePass::AddGuiLabel(DrawList& list, const GuiLabel& label, int width, int height) {
    const PixelBounds frame{0, 0, width, height};
    // A style without a positive font size falls back to the default.
    const int size = label.style.fontSize > 0 ? int(label.style.fontSize) : kDefaultLabelPixelSize;
    if (label.style.outlineColor.a > 0.0f) {
        // The rim: the text in the outline's colour, moved by the rim's width in eight
        // directions, under the text itself.
        std::vector<TextRun> rim = ParseRichText(label.text, label.style.outlineColor);
        // Runs can carry colours of their own from the markup, so each is overwritten to give the
        // rim a single colour.
        for (TextRun& run : rim) {
            run.color = label.style.outlineColor;
        }
        const float w = float(label.style.OutlineWidth());
        // A diagonal step moves by the full width on both axes: with w = 2 the first copy lies 2
        // left and 2 up.
        const glm::vec2 steps[] = {{-w, -w}, {0, -w}, {w, -w}, {-w, 0},
                                   {w, 0},   {-w, w}, {0, w},  {w, w}};
        for (const glm::vec2& step : steps) {
            Rect moved = label.position;
            moved.x += step.x;
            moved.y += step.y;
            AddText(list, rim, size, label.style.alignment, TextWrap::None, moved, frame);
        }
    }
    // Added after the rim's copies, so the text covers them where they overlap.
    AddText(list, ParseRichText(label.text, label.style.textColor), size, label.style.alignment,
            TextWrap::None, label.position, frame);
}

}  // namespace platform
