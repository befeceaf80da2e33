/*
 * Checks how a canvas gets its scale from the screen and how canvases are sorted into layers. A
 * root canvas works out its own scale, while a nested one takes the root's and joins its layer
 * unless it overrides sorting. LayersInDrawOrder lists the layers from back to front, and
 * VisitLayer then walks the graphics of one of them. Properties are changed and read back without
 * stepping the world, so the results must follow at once.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/UiTraversal.h"

namespace platform {
namespace {

using testing::UiTest;

class CanvasTest : public UiTest {};

// The scale is the width ratio at match 0, the height ratio at match 1, and their geometric blend
// between. For 2160 x 960 at 0.5 the ratios are 2 and 0.5, which gives 1, where a plain average
// would give 1.25. A match above 1 counts as 1: 7 with a height ratio of 2 gives 2, not 2 to the
// power of 7.
TEST_F(CanvasTest, ScaleWithScreenSizeMatchesWidthHeightOrABlend) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // Reference 1080 x 1920.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},       {540, 960, 0.0f, 0.5f},
        {2160, 3840, 1.0f, 2.0f},       {1080, 2340, 0.0f, 1.0f},
        {1080, 2340, 1.0f, 1.21875f},   {720, 1920, 0.0f, 0.6666667f},
        {720, 1920, 1.0f, 1.0f},        {2160, 960, 0.5f, 1.0f},
        {1440, 1920, 0.5f, 1.1547005f}, {1920, 1080, 0.0f, 1.7777778f},
        {1080, 1920, -1.0f, 1.0f},      {1080, 3840, 7.0f, 2.0f},
    };
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    for (const Case& c : cases) {
        world.GetScreen().SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-5)
            << c.width << " x " << c.height << " match " << c.match;
        // The canvas covers the screen in canvas units.
        glm::vec2 size = canvasObject->GetComponent<RectTransform>()->GetSize();
        // For 540 x 960 the scale is 0.5 and the canvas stays 1080 x 1920 units, so size times
        // scale gives the pixels back. The tolerance is wider here because rounding grows with
        // values in the thousands.
        EXPECT_NEAR(size.x * c.scale, float(c.width), 1e-2);
        EXPECT_NEAR(size.y * c.scale, float(c.height), 1e-2);
    }
}

TEST_F(CanvasTest, ConstantPixelSizeUsesTheDesignersScaleAndNeverZero) {
    canvas->scaleFactor = 1.25f;
    EXPECT_EQ(canvas->GetScaleFactor(), 1.25f);
    canvas->scaleFactor = 0.0f;
    EXPECT_EQ(canvas->GetScaleFactor(), 1.0f);
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // A zero reference would mean dividing by zero, so the scale falls back to 1, as it does for a
    // zero scale factor.
    canvas->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->GetScaleFactor(), 1.0f);
}

TEST_F(CanvasTest, ANestedCanvasUsesItsRootsScale) {
    canvas->scaleFactor = 2.0f;
    GameObject& nestedObject = Box(*canvasObject, "nested", {10, 10, 100, 100});
    Canvas& nested = nestedObject.AddComponent<Canvas>();
    // Has no effect while the canvas is nested. The root's 2 applies, so the box at 10 with size
    // 100 appears at 20 with size 200.
    nested.scaleFactor = 5.0f;
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(&nested.GetRootCanvas(), canvas);
    EXPECT_EQ(nested.GetScaleFactor(), 2.0f);
    // Laid out like any interface object, not over the whole screen.
    EXPECT_EQ(nestedObject.GetComponent<RectTransform>()->GetScreenRect(),
              (Rect{20, 20, 200, 200}));
}

TEST_F(CanvasTest, LayersAreDrawnBySortingOrderThenHierarchy) {
    GameObject& second = world.CreateObject("second");
    Canvas& secondCanvas = second.AddComponent<Canvas>();
    GameObject& overlay = Box(*canvasObject, "overlay", {0, 0, 10, 10});
    Canvas& overlayCanvas = overlay.AddComponent<Canvas>();
    overlayCanvas.overrideSorting = true;
    overlayCanvas.sortingOrder = 5;
    GameObject& plain = Box(*canvasObject, "plain", {0, 0, 10, 10});
    Canvas& plainCanvas = plain.AddComponent<Canvas>();

    EXPECT_EQ(plainCanvas.GetSortingCanvas(), canvas);
    EXPECT_EQ(overlayCanvas.GetSortingCanvas(), &overlayCanvas);
    // The first two canvases kept their default order, so the hierarchy decides between them. The
    // plain nested canvas makes no layer of its own and is missing from the list.
    EXPECT_EQ(LayersInDrawOrder(world),
              (std::vector<Canvas*>{canvas, &secondCanvas, &overlayCanvas}));

    // An overriding canvas is sorted against all layers and not within its parent: with 5 against
    // 9 the overlay is now drawn before the canvas that contains it.
    canvas->sortingOrder = 9;
    EXPECT_EQ(LayersInDrawOrder(world),
              (std::vector<Canvas*>{&secondCanvas, &overlayCanvas, canvas}));

    canvas->SetEnabled(false);  // hides its whole tree, nested layers included
    EXPECT_EQ(overlayCanvas.GetSortingCanvas(), nullptr);
    EXPECT_EQ(LayersInDrawOrder(world), (std::vector<Canvas*>{&secondCanvas}));
}

TEST_F(CanvasTest, EachLayerDrawsItsOwnGraphicsBackToFront) {
    ImageBox(*canvasObject, "a", {0, 0, 10, 10});
    GameObject& overlay = Box(*canvasObject, "overlay", {0, 0, 10, 10});
    Canvas& overlayCanvas = overlay.AddComponent<Canvas>();
    overlayCanvas.overrideSorting = true;
    ImageBox(overlay, "inOverlay", {0, 0, 10, 10});
    GameObject& plain = Box(*canvasObject, "plain", {0, 0, 10, 10});
    plain.AddComponent<Canvas>();
    ImageBox(plain, "inPlain", {0, 0, 10, 10});
    ImageBox(*canvasObject, "b", {0, 0, 10, 10}).SetEnabled(false);
    ImageBox(*canvasObject, "c", {20, 30, 10, 10});

    // Turns each visited graphic into "name@depth", so one comparison checks the order and the
    // depth together.
    auto drawn = [](Canvas& layer) {
        std::vector<std::string> out;
        VisitLayer(layer, [&](const DrawnGraphic& g) {
            out.push_back(g.graphic.GetGameObject().GetName() + "@" + std::to_string(g.depth));
        });
        return out;
    };
    // The disabled "b" uses up no depth, so "c" follows with 2. The graphic under the plain canvas
    // is counted in the root's layer, while the overlay starts again at 0.
    EXPECT_EQ(drawn(*canvas), (std::vector<std::string>{"a@0", "inPlain@1", "c@2"}));
    EXPECT_EQ(drawn(overlayCanvas), (std::vector<std::string>{"inOverlay@0"}));
}

}  // namespace
}  // namespace platform
