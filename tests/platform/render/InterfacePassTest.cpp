#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "platform/backends/freetype/FreeTypeTextRasterizer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace platform::testing;

namespace {

std::unique_ptr<FreeTypeTextRasterizer> OpenTestFonts() {
    const std::filesystem::path folder = RENDER_TEST_FONT_DIR;
    std::string problem;
    auto fonts = FreeTypeTextRasterizer::Open(folder / "DejaVuSans.ttf",
                                              folder / "DejaVuSans-Oblique.ttf", problem);
    EXPECT_NE(fonts, nullptr) << problem;
    return fonts;
}

// A 200 x 100 screen, a black background and a root canvas at scale factor 2, so that a canvas
// unit is two screen pixels.
class InterfacePass : public ::testing::Test {
protected:
    InterfacePass() {
        world.GetScreen().SetSize(200, 100);
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        // With a black background, any pixel that is not black counts as drawn.
        cameraObject.AddComponent<Camera>().backgroundColor = Color::Black();
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvas->scaleFactor = 2.0f;
    }

    // An object whose rectangle is `r` in canvas units from its parent's bottom-left corner.
    GameObject& Box(GameObject& parent, Rect r, std::string name = "box") {
        GameObject& o = world.CreateObject(std::move(name), &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at (0, 0), the size delta is the full size and the
        // anchored position is the bottom-left corner.
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(r.Size());
        rt.SetAnchoredPosition(r.Min());
        return o;
    }
    // The image has no sprite, so the whole rectangle is one flat colour that can be counted
    // exactly.
    Image& ColourBox(GameObject& parent, Rect r, Rgba8 colour) {
        Image& image = Box(parent, r).AddComponent<Image>();
        image.color = ToColor(colour);
        return image;
    }
    Sprite& SpriteOf(Texture& texture) {
        return CreateSprite(world, "sprite", texture,
                            {0, 0, float(texture.GetWidth()), float(texture.GetHeight())});
    }

    // Renders the world as it is now. The returned reference is the shared member, so one kept
    // from an earlier call shows the newest picture.
    const FrameBuffer& Draw() {
        renderer->DrawScene(frame);
        return frame;
    }
    Rgba8 At(int x, int y) const { return frame.AtScreen(x, y); }
    // Pixels of `colour` inside [x0, x1) x [y0, y1) (screen pixels, origin bottom-left).
    int CountIn(Rgba8 colour, int x0, int y0, int x1, int y1) const {
        // The range is not clipped here, so callers keep it inside the frame.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += At(x, y) == colour;
            }
        }
        return n;
    }
    int Count(Rgba8 colour) const { return CountIn(colour, 0, 0, frame.Width(), frame.Height()); }
    // Subtracts the matches from the area of the range. Given the background colour it counts ink
    // of every shade, smoothed edge pixels included.
    int CountNot(Rgba8 colour, int x0, int y0, int x1, int y1) const {
        return (x1 - x0) * (y1 - y0) - CountIn(colour, x0, y0, x1, y1);
    }

    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::unique_ptr<FreeTypeTextRasterizer> fonts = OpenTestFonts();
    std::unique_ptr<FrameRenderer> renderer =
        std::make_unique<FrameRenderer>(world, fonts.get(), FrameRenderer::Options{1});
    FrameBuffer frame;
};

TEST_F(InterfacePass, ImageWithoutSpriteFillsItsRectangleScaledByTheCanvas) {
    ColourBox(*canvasObject, {10, 10, 20, 10}, kRed);
    Draw();
    // The same number over the whole frame and over columns 20 to 60, rows 20 to 40 means the box
    // fills that range and leaves nothing outside it.
    EXPECT_EQ(Count(kRed), 40 * 20);
    EXPECT_EQ(CountIn(kRed, 20, 20, 60, 40), 40 * 20);
}

TEST_F(InterfacePass, SpriteIsStretchedOverTheRectangleAndTinted) {
    Image& image = Box(*canvasObject, {0, 0, 50, 25}).AddComponent<Image>();
    image.sprite = Ref<Sprite>(&SpriteOf(TwoColourTexture(world, 2, 1, kWhite, kBlue)));
    image.color = {1, 0, 0, 1};  // white becomes red, blue becomes black
    Draw();
    // Each texel covers 50 pixels; magnified, the two blend between their centres.
    EXPECT_EQ(CountIn(kRed, 0, 0, 25, 50), 25 * 50);
    // Blue times the red tint is black like the background, so this range joins the last 25
    // columns of the picture with the empty screen beside it.
    EXPECT_EQ(CountIn(kBlack, 75, 0, 200, 100), 125 * 100);
    // Pure red ends at the first texel's centre, column 25, where the blend towards the second
    // texel begins.
    EXPECT_EQ(Count(kRed), 25 * 50);
    EXPECT_EQ(CountIn(kBlack, 0, 50, 100, 100), 100 * 50);  // nothing above the rectangle
}

struct FillCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    ImageType type;
    FillMethod method;
    int32_t origin;
    float amount;
    // The part of the 100 x 40 pixel image (at the screen's origin) that is drawn.
    int x0, y0, x1, y1;
};

// InterfacePass is already a test class, so only the parameter interface is added to it;
// TestWithParam would bring in a second Test base.
class ImageFill : public InterfacePass, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, FillAmountShowsThatPartFromTheOriginSide) {
    const FillCase& c = GetParam();
    Image& image = ColourBox(*canvasObject, {0, 0, 50, 20}, kGreen);
    image.type = c.type;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    Draw();
    // HalfFromRight gives (100 - 50) * (40 - 0) = 2000 pixels. The Empty case gives 0, and the
    // count over the whole frame is then the entire check.
    const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
    EXPECT_EQ(Count(kGreen), area);
    if (area > 0) {
        EXPECT_EQ(CountIn(kGreen, c.x0, c.y0, c.x1, c.y1), area);
    }
}

// The expected ranges show the meaning of the origin: 0 fills from the left or the bottom, 1 from
// the right or the top. The last case has the settings of the first except for its type, and still
// expects all 100 x 40 pixels.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{"HalfFromLeft", ImageType::Filled, FillMethod::Horizontal, 0, 0.5f, 0, 0, 50, 40},
        FillCase{"HalfFromRight", ImageType::Filled, FillMethod::Horizontal, 1, 0.5f, 50, 0, 100,
                 40},
        FillCase{"QuarterFromBottom", ImageType::Filled, FillMethod::Vertical, 0, 0.25f, 0, 0, 100,
                 10},
        FillCase{"HalfFromTop", ImageType::Filled, FillMethod::Vertical, 1, 0.5f, 0, 20, 100, 40},
        FillCase{"Empty", ImageType::Filled, FillMethod::Horizontal, 0, 0.0f, 0, 0, 0, 0},
        FillCase{"Full", ImageType::Filled, FillMethod::Horizontal, 0, 1.0f, 0, 0, 100, 40},
        FillCase{"SimpleIgnoresFill", ImageType::Simple, FillMethod::Horizontal, 0, 0.5f, 0, 0, 100,
                 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfacePass, FilledSpriteShowsThePartOfThePictureItCovers) {
    // Filling half of a red|blue picture from the left shows the red half only, in place.
    Image& image = Box(*canvasObject, {0, 0, 50, 20}).AddComponent<Image>();
    image.sprite = Ref<Sprite>(&SpriteOf(TwoColourTexture(world, 2, 1, kRed, kBlue)));
    // Method and origin keep their defaults, and the checks below rely on these filling from the
    // left.
    image.type = ImageType::Filled;
    image.SetFillAmount(0.5f);
    Draw();
    EXPECT_EQ(CountIn(kRed, 0, 0, 25, 40), 25 * 40);  // the red texel's half, as unfilled
    EXPECT_EQ(CountNot(kBlack, 50, 0, 200, 100), 0);  // nothing right of the fill
    // At the cut, column 50, the blend is only half way from red to blue, so pure blue is never
    // reached. Columns 25 to 50 hold mixed colours, which is why the checks above leave them out.
    EXPECT_EQ(Count(kBlue), 0);
}

TEST_F(InterfacePass, GraphicsDrawInHierarchyOrderAndLayersBySortingOrder) {
    Image& parent = ColourBox(*canvasObject, {0, 0, 40, 40}, kRed);
    ColourBox(parent.GetGameObject(), {0, 0, 20, 20}, kGreen);  // a child over its parent
    ColourBox(*canvasObject, {10, 10, 20, 20}, kBlue);          // a later sibling over both
    Draw();
    // In pixels, red covers 0 to 80, green 0 to 40 and blue 20 to 60, both ways. So (10, 10) has
    // green over red, (30, 30) has all three, and (70, 70) has red alone.
    EXPECT_EQ(At(10, 10), kGreen);
    EXPECT_EQ(At(30, 30), kBlue);
    EXPECT_EQ(At(70, 70), kRed);

    // A second root canvas earlier in the scene but with a higher order draws on top.
    GameObject& top = world.CreateObject("Top Canvas");
    Canvas& topCanvas = top.AddComponent<Canvas>();
    topCanvas.scaleFactor = 2.0f;
    topCanvas.sortingOrder = 1;
    ColourBox(top, {0, 0, 10, 10}, kWhite);
    Draw();
    EXPECT_EQ(At(10, 10), kWhite);
    // Only the order changes between the two pictures, so the white box falls behind the green one
    // because of this value and not because of when it was created.
    topCanvas.sortingOrder = -1;
    Draw();
    EXPECT_EQ(At(10, 10), kGreen);
}

TEST_F(InterfacePass, RectMaskClipsWhatIsBelowIt) {
    GameObject& viewport = Box(*canvasObject, {10, 10, 20, 20});
    viewport.AddComponent<RectMask2D>();
    // The offset of -10 cancels the viewport's own 10, so without the mask this box would start at
    // the screen's corner and cover all 200 x 100 pixels.
    ColourBox(viewport, {-10, -10, 100, 100}, kRed);  // far larger than the mask
    Draw();
    EXPECT_EQ(Count(kRed), 40 * 40);
    EXPECT_EQ(CountIn(kRed, 20, 20, 60, 60), 40 * 40);
}

TEST_F(InterfacePass, InterfaceDrawsOverTheWorldAndADisabledCanvasHidesItsTree) {
    GameObject& spriteObject = world.CreateObject("world sprite");
    spriteObject.AddComponent<SpriteRenderer>().sprite = Ref<Sprite>(&CreateSprite(
        world, "s", CreateTexture(world, "t", 2000, 2000, ToColor(kBlue)), {0, 0, 2000, 2000}));
    ColourBox(*canvasObject, {0, 0, 10, 10}, kRed);
    Draw();
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(50, 50), kBlue);
    // Only the canvas component is switched off. The image below it stays enabled, yet must vanish
    // with it.
    canvas->SetEnabled(false);
    Draw();
    EXPECT_EQ(Count(kRed), 0);
}

TEST_F(InterfacePass, PreserveAspectFitsTheSpriteAndSlidesItByThePivot) {
    GameObject& box = Box(*canvasObject, {0, 0, 100, 20});  // 200 x 40 pixels
    Image& image = box.AddComponent<Image>();
    image.sprite = Ref<Sprite>(&SpriteOf(CreateTexture(world, "square", 4, 4, ToColor(kRed))));
    image.preserveAspect = true;
    // With the pivot at the centre, the anchored position names the centre as well, so (50, 10)
    // keeps the box at 0 to 100 by 0 to 20 units.
    box.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    box.GetComponent<RectTransform>()->SetAnchoredPosition({50, 10});
    Draw();
    // The square is limited by the height of 40 pixels, which leaves 200 - 40 = 160 columns free.
    // The pivot of 0.5 puts half of them, 80, on the left.
    EXPECT_EQ(Count(kRed), 40 * 40);
    EXPECT_EQ(CountIn(kRed, 80, 0, 120, 40), 40 * 40);  // a square in the middle
}

// ---- text -----------------------------------------------------------------------------------

class TextDrawing : public InterfacePass {
protected:
    Text& AddText(Rect r, std::string content, int fontSize = 10) {
        Text& text = Box(*canvasObject, r).AddComponent<Text>();
        text.text = std::move(content);
        text.fontSize = fontSize;  // 20 pixels at scale factor 2
        text.color = Color::White();
        return text;
    }
};

TEST_F(TextDrawing, TextInksPixelsInsideItsRectangleOnly) {
    ASSERT_NE(fonts, nullptr);
    AddText({10, 10, 60, 20}, "Hello");  // 120 x 40 pixels at (20, 20)
    Draw();
    // Partly covered edge pixels count as ink too, since they are not black.
    const int inked = CountNot(kBlack, 20, 20, 140, 60);
    EXPECT_GT(inked, 100);
    // An equal count over the whole screen means that no ink lies outside the rectangle.
    EXPECT_EQ(CountNot(kBlack, 0, 0, 200, 100), inked);
    // Upper-left alignment: the ink starts at the left edge, not in the middle.
    EXPECT_GT(CountNot(kBlack, 20, 20, 40, 60), 0);
}

// Where a line lands: its first line's baseline `ascent` pixels below the rectangle's top, its
// ink from the left edge plus the letter's side bearing.
TEST_F(TextDrawing, AnUpperLeftLineSitsOnTheBaselineAscentPixelsBelowTheTop) {
    ASSERT_NE(fonts, nullptr);
    AddText({10, 10, 60, 20}, "H");  // 120 x 40 pixels at (20, 20); its top is row 60
    Draw();
    int lowest = 1000;
    int highest = -1;
    int leftmost = 1000;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (At(x, y) != kBlack) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                leftmost = std::min(leftmost, x);
            }
        }
    }
    const FontMetrics metrics = fonts->Metrics({20, false});
    EXPECT_EQ(lowest, 60 - metrics.ascent);  // the baseline row, screen rows counted upwards
    EXPECT_LT(highest, 60);
    EXPECT_GE(leftmost, 20);
    EXPECT_LE(leftmost, 23);
}

TEST_F(TextDrawing, AlignmentMovesTheInk) {
    ASSERT_NE(fonts, nullptr);
    Text& text = AddText({0, 0, 100, 50}, "ab");
    text.alignment = TextAnchor::LowerRight;
    Draw();
    // The rectangle is the whole screen, and two letters 20 pixels high fit in the outer 50
    // columns and 40 rows. The rest must stay black, whichever corner the text is aligned to.
    EXPECT_EQ(CountNot(kBlack, 0, 0, 150, 100), 0);
    EXPECT_GT(CountNot(kBlack, 150, 0, 200, 40), 0);
    text.alignment = TextAnchor::UpperLeft;
    Draw();
    EXPECT_EQ(CountNot(kBlack, 50, 0, 200, 100), 0);
    EXPECT_GT(CountNot(kBlack, 0, 60, 50, 100), 0);
}

TEST_F(TextDrawing, ColourTagsColourTheirRunAndItalicsSlant) {
    ASSERT_NE(fonts, nullptr);
    AddText({0, 0, 100, 50}, "<color=#ff0000>III</color>III", 20);
    Draw();
    // The pure colours of full-ink pixels: red in the tagged run, white (the text's colour)
    // after it.
    EXPECT_GT(Count(kRed), 20);
    EXPECT_GT(Count(kWhite), 20);
    // Both start values lie outside the 200 columns, so the first match replaces them. The counts
    // above make sure that each colour is found.
    int lastRedColumn = -1;
    int firstWhiteColumn = 1000;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (At(x, y) == kRed) {
                lastRedColumn = std::max(lastRedColumn, x);
            } else if (At(x, y) == kWhite) {
                firstWhiteColumn = std::min(firstWhiteColumn, x);
            }
        }
    }
    // Comparing the outermost columns orders the whole runs: no white pixel stands left of, or in
    // the same column as, a red one.
    EXPECT_LT(lastRedColumn, firstWhiteColumn);

    // The size is the same for both faces, so a difference in coverage comes from the slant.
    FontFace upright{40, false};
    FontFace italic{40, true};
    EXPECT_NE(fonts->Rasterize("I", upright).coverage, fonts->Rasterize("I", italic).coverage);
}

TEST_F(TextDrawing, ImmediateModeLabelsDrawFromTheTopLeftOverEverything) {
    ASSERT_NE(fonts, nullptr);
    ColourBox(*canvasObject, {0, 0, 100, 50}, kBlue);  // the whole screen
    Draw();
    GuiDrawList labels;
    GUIStyle style;
    style.fontSize = 20;
    style.textColor = Color::White();
    // Rows 5 to 35 from the top are rows 65 to 95 from the bottom of a 100-row screen, the range
    // counted below.
    labels.AddLabel({10, 5, 100, 30}, "Label", style);  // y grows downwards
    // Draws on top of what the frame already holds, so Draw has to come first to supply the blue
    // background.
    renderer->DrawGuiLabels(frame, labels);
    EXPECT_GT(CountNot(kBlue, 10, 65, 110, 95), 50);
    EXPECT_EQ(CountNot(kBlue, 0, 0, 200, 60), 0);  // nothing in the lower part of the screen
}

TEST_F(TextDrawing, WithoutFontsTextsAreSkippedAndEverythingElseDraws) {
    // Replaces the fixture's renderer with one that has no rasterizer, although the fixture has
    // opened its fonts.
    renderer = std::make_unique<FrameRenderer>(world, nullptr, FrameRenderer::Options{1});
    AddText({0, 0, 100, 50}, "Hello");
    ColourBox(*canvasObject, {0, 0, 10, 10}, kRed);
    Draw();
    EXPECT_EQ(Count(kRed), 400);
    // The box takes 20 x 20 = 400 pixels. Every other pixel being black shows that the text left
    // no ink.
    EXPECT_EQ(Count(kBlack), 200 * 100 - 400);
}

}  // namespace
