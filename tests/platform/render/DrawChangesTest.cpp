// Drawing only what changed gives, frame after frame and on any number of threads, the bytes a
// whole redraw gives; a frame in which nothing changed draws no pixel, and a small change draws
// a small area.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/backends/freetype/FreeTypeTextRasterizer.h"
#include "platform/render/FrameDamage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace platform::testing;

namespace {

std::unique_ptr<FreeTypeTextRasterizer> OpenTestFonts() {
    const std::filesystem::path folder = RENDER_TEST_FONT_DIR;
    std::string problem;
    return FreeTypeTextRasterizer::Open(folder / "DejaVuSans.ttf",
                                        folder / "DejaVuSans-Oblique.ttf", problem);
}

// Makes a texture whose colours vary from texel to texel and with the seed, so that a part drawn
// at the wrong place or left undrawn shows in the bytes. Values above 255 wrap in the casts.
Texture& Pattern(World& world, int w, int h, int seed) {
    Texture& texture = CreateTexture(world, "pattern", w, h);
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 7 + seed);
            p[1] = uint8_t(y * 5 + seed * 3);
            p[2] = uint8_t(x + y);
            // Mixes clear, half-clear and opaque texels so that blending is exercised. With seed
            // 1, (0, 4) gives 5 % 5 = 0 and alpha 0, (3, 0) gives alpha 160 and (1, 1) gives 255.
            p[3] = (x + y + seed) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 160 : 255;
        }
    }
    texture.SetPixels(w, h, std::move(pixels));
    return texture;
}

// A 160 x 120 screen: a camera over sprites (one turned, one magnified), a canvas with images
// and a text, and labels; each frame of the script changes something, or nothing.
class DrawChanges : public RenderScene, public ::testing::WithParamInterface<int> {
protected:
    DrawChanges() {
        world.GetScreen().SetSize(160, 120);
        // The 120 pixels of height show 12 units, so a unit is 10 pixels.
        camera->orthographicSize = 6.0f;
        background = &AddSprite(Pattern(world, 40, 30, 1), {0, 0, 0}, -1);
        background->GetTransform().SetLocalScale({4.5f, 4.5f, 1});  // drawn smooth
        for (int i = 0; i < 5; ++i) {
            parts.push_back(
                &AddSprite(Pattern(world, 12 + i, 9 + i, i), {i * 1.3f - 3, 0.5f, 0}, i));
        }
        parts[2]->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));

        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        button = &AddImage(canvasObject, {10, 10}, {40, 20});
        button->sprite =
            Ref<Sprite>(&CreateSprite(world, "button", Pattern(world, 20, 10, 7), {0, 0, 20, 10}));
        panel = &AddImage(canvasObject, {100, 5}, {50, 30});
        panel->color = {0.2f, 0.6f, 0.3f, 0.7f};
        GameObject& textObject = Place(canvasObject, {60, 80}, {90, 30});
        text = &textObject.AddComponent<Text>();
        text->text = "Hello";
        text->fontSize = 16;
        style.fontSize = 12;
        style.textColor = Color::White();
    }

    // Both anchors and the pivot sit at the bottom-left corner, so "at" places the object's own
    // bottom-left corner and "size" is its full size. ASmallChangeDrawsASmallArea counts on that:
    // the button covers exactly 40 x 20 pixels.
    GameObject& Place(GameObject& parent, glm::vec2 at, glm::vec2 size) {
        GameObject& object = world.CreateObject("ui", &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return object;
    }
    Image& AddImage(GameObject& parent, glm::vec2 at, glm::vec2 size) {
        return Place(parent, at, size).AddComponent<Image>();
    }

    std::unique_ptr<FreeTypeTextRasterizer> fonts = OpenTestFonts();
    SpriteRenderer* background = nullptr;
    // The world owns the objects behind these pointers. A step destroys parts[3], so no later step
    // may use it.
    std::vector<SpriteRenderer*> parts;
    Image* button = nullptr;
    Image* panel = nullptr;
    Text* text = nullptr;
    GUIStyle style;
};

// Runs two renderers over the same world: one draws only the differences, the other redraws
// everything on one thread. The steps build on each other, so their order matters, and a step
// without a change proves that the one before it left nothing pending.
TEST_P(DrawChanges, GiveTheBytesOfWholeRedrawsFrameAfterFrame) {
    FrameRenderer changes(world, fonts.get(), FrameRenderer::Options{GetParam()});
    FrameRenderer whole(world, fonts.get(), FrameRenderer::Options{1});
    GuiDrawList labels;
    // Kept across the steps, because areas that did not change are not drawn again and must still
    // hold the earlier pixels.
    FrameBuffer drawnByChanges;
    FrameBuffer drawnWhole;

    struct Step {
        const char* what;
        std::function<void()> change;
        // True where nothing visible changes, so the frame must cost no pixel; otherwise at least
        // one must be drawn.
        bool drawsNothing;
    };
    const std::vector<Step> steps = {
        {"the first frame", [] {}, false},
        {"nothing", [] {}, true},
        {"a sprite moves a fraction of a pixel",
         [&] {
             // It was at (-1.7, 0.5), so it moves 0.03 units, or 0.3 pixels, each way.
             parts[1]->GetTransform().SetLocalPosition({-1.67f, 0.53f, 0});
         },
         false},
        {"nothing again", [] {}, true},
        {"a tint",
         [&] {
             parts[3]->color = {1, 0.5f, 0.5f, 0.8f};
         },
         false},
        {"an image's colour",
         [&] {
             panel->color = {0.9f, 0.1f, 0.3f, 0.5f};
         },
         false},
        {"a text", [&] { text->text = "Bye"; }, false},
        {"a label appears",
         [&] {
             labels.AddLabel({5, 60, 80, 20}, "12 fps", style);
         },
         false},
        {"the label stays", [] {}, true},
        {"the label changes",
         [&] {
             // Labels stay in the list from step to step; without this the new text would be drawn
             // along with the old.
             labels.Clear();
             labels.AddLabel({5, 60, 80, 20}, "13 fps", style);
         },
         false},
        {"the label goes", [&] { labels.Clear(); }, false},
        {"a sprite is hidden", [&] { parts[0]->GetGameObject().SetActive(false); }, false},
        {"the draw order changes", [&] { parts[4]->sortingOrder = -5; }, false},
        {"a picture's pixels change",
         [&] {
             Texture& texture = *parts[2]->sprite->texture;
             std::vector<uint8_t> pixels = texture.GetPixels();
             // Byte 40 is the red of texel (10, 0), as the picture is 14 wide. That texel's alpha
             // is 160, so transparency does not hide the flip. The sprite itself stays as it was:
             // only the texture's contents tell of the change.
             pixels[40] ^= 0xFF;
             texture.SetPixels(texture.GetWidth(), texture.GetHeight(), std::move(pixels));
         },
         false},
        {"a sprite is destroyed", [&] { world.Destroy(parts[3]->GetGameObject()); }, false},
        {"the camera moves",
         [&] {
             camera->GetTransform().SetLocalPosition({0.37f, -0.21f, -10});
         },
         false},
        {"nothing after the camera", [] {}, true},
        {"the screen changes size", [&] { world.GetScreen().SetSize(150, 130); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        world.Step();  // destroyed objects go, as between frames of a run
        changes.RecordScene();
        changes.RecordGuiLabels(labels);
        changes.DrawChanges(drawnByChanges);
        whole.DrawScene(drawnWhole);
        whole.DrawGuiLabels(drawnWhole, labels);
        // These stop the test at once, because later steps draw on top of this buffer and one
        // wrong frame could fail those that follow.
        ASSERT_EQ(drawnByChanges.Width(), drawnWhole.Width());
        ASSERT_EQ(drawnByChanges.Bytes(), drawnWhole.Bytes());
        const DrawStats stats = changes.GetDrawStats();
        if (step.drawsNothing) {
            EXPECT_EQ(stats.lastFramePixels, 0);
        } else {
            EXPECT_GT(stats.lastFramePixels, 0);
        }
        changes.EndFrame();
        whole.EndFrame();
    }
}

TEST_P(DrawChanges, ASmallChangeDrawsASmallArea) {
    FrameRenderer changes(world, fonts.get(), FrameRenderer::Options{GetParam()});
    GuiDrawList labels;
    FrameBuffer frame;
    auto drawFrame = [&] {
        changes.RecordScene();
        changes.RecordGuiLabels(labels);
        changes.DrawChanges(frame);
        changes.EndFrame();
        return changes.GetDrawStats().lastFramePixels;
    };
    // There is no earlier frame to compare with, so all 19200 pixels are drawn.
    EXPECT_EQ(drawFrame(), 160 * 120);
    EXPECT_EQ(drawFrame(), 0);
    button->color = {1, 1, 1, 0.5f};
    EXPECT_EQ(drawFrame(), 40 * 20);  // the button's rectangle, nothing else
    EXPECT_EQ(drawFrame(), 0);
    // Four calls of drawFrame, of which the second and the fourth found nothing to draw.
    EXPECT_EQ(changes.GetDrawStats().frames, 4u);
    EXPECT_EQ(changes.GetDrawStats().unchangedFrames, 2u);
}

// One thread and four must give the same bytes, since both runs are compared with a renderer on
// one thread.
INSTANTIATE_TEST_SUITE_P(Threads, DrawChanges, ::testing::Values(1, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Threads"; });

// The matching of two lists, on its own.
TEST(FrameDamage, OnlyCommandsWithoutAPartnerInTheOtherListCount) {
    const PixelBounds frame{0, 0, 100, 100};
    // Covers the whole frame, so a list that starts with it owes nothing to the pixels that were
    // there before.
    const ClearCommand clear{frame, {0, 0, 0, 255}};
    auto rect = [](int x, int y, uint8_t shade) {
        return SolidRectCommand{{x, y, x + 10, y + 10}, {shade, shade, shade, 255}};
    };
    DrawList before;
    before.Add(clear);
    for (int i = 0; i < 6; ++i) {
        before.Add(rect(i * 15, 0, 10));
    }
    DrawList after = before;
    EXPECT_TRUE(FrameDamage::Between(&before, after, 100, 100).IsNothing());
    EXPECT_TRUE(FrameDamage::Between(nullptr, after, 100, 100).whole);

    // One changed in the middle, one inserted: their rectangles, both lists' versions.
    after = DrawList();
    after.Add(clear);
    for (int i = 0; i < 6; ++i) {
        after.Add(rect(i * 15, 0, i == 2 ? 99 : 10));
        if (i == 4) {
            after.Add(rect(60, 50, 20));
        }
    }
    FrameDamage damage = FrameDamage::Between(&before, after, 100, 100);
    ASSERT_FALSE(damage.whole);
    // The changed rectangle has the same place in both lists and counts once, 10 x 10 pixels; the
    // inserted one adds another 100. The last rectangle moves one position down the list but still
    // finds its partner.
    EXPECT_EQ(damage.PixelCount(100, 100), 200);

    // A list that draws over what the frame held is always drawn whole.
    DrawList noClear;
    noClear.Add(rect(0, 0, 1));
    // Equal lists are not enough here: without a clear at the bottom, the result depends on what
    // the frame held.
    EXPECT_TRUE(FrameDamage::Between(&noClear, noClear, 100, 100).whole);
}

// Falling drops: many small changes scattered over the frame keep areas of their own, so the
// frame draws about what changed, not the rectangles that would join them.
TEST(FrameDamage, ScatteredSmallChangesStaySmall) {
    const int size = 1000;
    const ClearCommand clear{{0, 0, size, size}, {0, 0, 0, 255}};
    DrawList before;
    DrawList after;
    before.Add(clear);
    after.Add(clear);
    // Forty drops of 3 x 30 pixels over the frame, each 20 pixels lower in the second list.
    for (int i = 0; i < 40; ++i) {
        // The remainders scatter the drops the same way on each run, and the limits keep x + 3 and
        // y + 50 inside the frame. Drop 1 lies at (337, 571) and covers rows 571 to 600 before and
        // 591 to 620 after: 50 rows together.
        const int x = (i * 337) % 990;
        const int y = (i * 571) % 900;
        before.Add(SolidRectCommand{{x, y, x + 3, y + 30}, {200, 220, 255, 128}});
        after.Add(SolidRectCommand{{x, y + 20, x + 3, y + 50}, {200, 220, 255, 128}});
    }
    const FrameDamage damage = FrameDamage::Between(&before, after, size, size);
    ASSERT_FALSE(damage.whole);
    // Each drop's old and new places overlap into one 3 x 50 area.
    EXPECT_EQ(damage.areas.size(), 40u);
    // That is 6000 pixels of a million; one rectangle around all the drops would cover most of the
    // frame.
    EXPECT_EQ(damage.PixelCount(size, size), 40 * 3 * 50);
}

}  // namespace
