#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace platform {

enum class CanvasScaleMode : int32_t {
    ConstantPixelSize,    // scaleFactor as set
    ScaleWithScreenSize,  // from the screen size and referenceResolution
};

// The scale that makes a layout made for `reference` fit `screen`: the widths' ratio when
// `match` is 0, the heights' ratio when it is 1, blended in between on a logarithmic scale
// (so that a screen twice as wide and half as high as the reference gives 1 at match 0.5).
float ScaleForScreenSize(glm::vec2 screen, glm::vec2 reference, float match);

// The root of an interface tree, drawn over the scene (screen-space overlay). A root canvas
// covers the screen: its RectTransform is sized to the screen divided by the scale factor,
// placed at pivot * screen size and scaled by the scale factor, so that interface objects
// below it are laid out in canvas units and their world positions are screen pixels.
//
// A canvas below another canvas is a nested canvas: laid out like any interface object, drawn
// with its parent's graphics in hierarchy order, unless it overrides sorting, in which case it
// is drawn as a layer of its own by its sortingOrder. Disabling a canvas hides its whole tree.
class Canvas : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // used in ConstantPixelSize mode
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;  // 0 matches the width, 1 the height
    int32_t sortingOrder = 0;         // layers with a higher order are drawn on top
    bool overrideSorting = false;     // nested canvases only: draw as a layer of its own

    // The scale in effect now (nested canvases use their root's); always positive.
    float GetScaleFactor() const;
    // No canvas above it.
    bool IsRootCanvas() const;
    Canvas& GetRootCanvas();
    // The canvas whose layer this canvas's graphics are drawn in: itself when it is a root or
    // overrides sorting, else the nearest such canvas above. Null when this canvas or one above
    // it is disabled or inactive, so that nothing of it is drawn.
    Canvas* GetSortingCanvas();

    // A root canvas sizes and places itself to cover the screen and says where it is.
    ScreenPlacement PlaceOnScreen();

    void Awake() override;

    static void Reflect(ClassBuilder<Canvas>& c) {
        c.Name("Canvas").Base<Component>();
        c.Field<&Canvas::uiScaleMode>("uiScaleMode");
        c.Field<&Canvas::scaleFactor>("scaleFactor");
        c.Field<&Canvas::referenceResolution>("referenceResolution");
        c.Field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight");
        c.Field<&Canvas::sortingOrder>("sortingOrder");
        c.Field<&Canvas::overrideSorting>("overrideSorting");
    }
};

}  // namespace platform
