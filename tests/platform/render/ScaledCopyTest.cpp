// Pictures drawn from their kept scaled copies give the bytes of pictures drawn without, frame
// after frame, on every set of vector units and any number of threads; the copies stay within
// their limits and go with their pictures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/ScaledCopyCache.h"
#include "platform/render/TexturedQuad.h"

using namespace platform;
using namespace platform::testing;

namespace {

// Transparent margins that change from row to row, soft edges, and colours that change from
// texel to texel, so that every column and row of a copy shows.
Texture& Art(World& world, int w, int h, int seed) {
    Texture& texture = CreateTexture(world, "art", w, h);
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        const int margin = (y * 3 + seed) % 4;
        for (int x = margin; x < w - margin; ++x) {
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 23 + seed);
            p[1] = uint8_t(y * 17 + x);
            p[2] = uint8_t(190 - x * 3);
            p[3] = x == margin ? 70 : (x + y + seed) % 6 == 0 ? 150 : 255;
        }
    }
    texture.SetPixels(w, h, std::move(pixels));
    return texture;
}

// A 200 x 160 screen (enough rows for the drawing to be shared between threads), 10 pixels a
// unit: a background magnified seven times and reaching past the screen's edges, a picture
// magnified across and shrunk down, a mirrored and tinted one, and a small one at its own size
// that moves every frame, so that the others are drawn in pieces around it.
struct CopyScene {
    CopyScene() {
        world.GetScreen().SetSize(200, 160);
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 8.0f;
        camera->backgroundColor = Color::Black();
        background = &AddSprite(Art(world, 30, 24, 0), {0.37f, -0.23f, 0}, {7.0f, 7.0f}, 0);
        stretched = &AddSprite(Art(world, 40, 12, 1), {-3.1f, 4.2f, 0}, {3.3f, 0.4f}, 1);
        mirrored = &AddSprite(Art(world, 16, 16, 2), {4.4f, -2.6f, 0}, {-4.1f, 3.7f}, 2);
        mirrored->color = {1.0f, 0.6f, 0.4f, 0.8f};
        front = &AddSprite(Art(world, 6, 6, 3), {-6.0f, 0.0f, 0}, {1.0f, 1.0f}, 3);
    }

    SpriteRenderer& AddSprite(Texture& texture, glm::vec3 at, glm::vec2 scale, int order) {
        Sprite& sprite = CreateSprite(world, "sprite", texture,
                                      {0, 0, float(texture.GetWidth()), float(texture.GetHeight())},
                                      {0.5f, 0.5f}, 10.0f);
        GameObject& object = world.CreateObject("picture");
        object.GetTransform().SetLocalPosition(at);
        object.GetTransform().SetLocalScale({scale.x, scale.y, 1.0f});
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Ref<Sprite>(&sprite);
        renderer.sortingOrder = order;
        return renderer;
    }

    World world;
    Camera* camera = nullptr;
    SpriteRenderer* background = nullptr;
    SpriteRenderer* stretched = nullptr;
    SpriteRenderer* mirrored = nullptr;
    SpriteRenderer* front = nullptr;
};

// Copies made in one frame (`bytesMadePerFrame` 0: a row a frame, so that most rows are drawn
// as usual until their turn comes).
FrameRenderer::Options WithCopies(int threads, int64_t bytesMadePerFrame) {
    FrameRenderer::Options options(threads);
    options.scaledCopies.framesBeforeCopy = 2;
    options.scaledCopies.smallestPixels = 1;
    options.scaledCopies.bytesMadePerFrame = bytesMadePerFrame;
    return options;
}

FrameRenderer::Options WithoutCopies(int threads) {
    FrameRenderer::Options options(threads);
    options.scaledCopies.byteBudget = 0;
    return options;
}

struct ChangeCase {
    const char* what;
    std::function<void(CopyScene&)> change;
};

TEST(ScaledCopies, GiveTheBytesOfPicturesDrawnWithout) {
    const std::vector<ChangeCase> cases = {
        {"nothing", [](CopyScene&) {}},
        {"a tint",
         [](CopyScene& s) {
             s.mirrored->color = {0.3f, 1.0f, 0.9f, 0.55f};
         }},
        {"a picture's pixels",
         [](CopyScene& s) {
             Texture& texture = *s.background->sprite->texture;
             std::vector<uint8_t> pixels = texture.GetPixels();
             for (size_t i = 0; i < pixels.size(); i += 7) {
                 pixels[i] ^= 0x5A;
             }
             texture.SetPixels(texture.GetWidth(), texture.GetHeight(), std::move(pixels));
         }},
        {"a scale",
         [](CopyScene& s) {
             s.stretched->GetTransform().SetLocalScale({3.31f, 0.4f, 1});
         }},
        {"a fraction of a pixel",
         [](CopyScene& s) {
             s.background->GetTransform().SetLocalPosition({0.4f, -0.23f, 0});
         }},
        {"whole pixels",
         [](CopyScene& s) {
             s.mirrored->GetTransform().SetLocalPosition({3.4f, -2.1f, 0});
         }},
        {"a picture destroyed",
         [](CopyScene& s) { s.world.Destroy(s.stretched->GetGameObject()); }},
        {"the camera",
         [](CopyScene& s) {
             s.camera->GetTransform().SetLocalPosition({0.21f, 0.13f, -10});
         }},
    };
    VectorUnitsGuard guard;
    for (pixel::VectorUnits units : pixel::AvailableVectorUnits()) {
        pixel::UseVectorUnits(units);
        for (const auto& [threads, bytesMadePerFrame] :
             {std::pair<int, int64_t>{1, 1 << 20}, {4, 1 << 20}, {1, 0}, {4, 0}}) {
            for (const ChangeCase& c : cases) {
                SCOPED_TRACE(std::string(pixel::NameOf(units)) + ", " + std::to_string(threads) +
                             " threads, " + std::to_string(bytesMadePerFrame) +
                             " bytes of copies a frame, " + c.what + " changes");
                CopyScene scene;
                FrameRenderer copying(scene.world, nullptr, WithCopies(threads, bytesMadePerFrame));
                FrameRenderer plain(scene.world, nullptr, WithoutCopies(threads));
                FrameBuffer fromCopies;
                FrameBuffer drawnAsUsual;
                // Three frames drawn whole make the copies and draw from them; the change
                // comes with three frames that draw only what changed, in pieces, which make
                // new copies a few rows at a time; a last frame is drawn whole again.
                size_t copiesMade = 0;
                for (int frame = 0; frame < 7; ++frame) {
                    if (frame == 3) {
                        c.change(scene);
                    }
                    if (frame < 3 || frame == 6) {
                        copying.RedrawWholeNextFrame();
                        plain.RedrawWholeNextFrame();
                    }
                    scene.front->GetTransform().SetLocalPosition(
                        {-6.0f + 0.1f * float(frame), 0.1f * float(frame), 0});
                    scene.world.Step();
                    copying.RecordScene();
                    copying.DrawChanges(fromCopies);
                    plain.RecordScene();
                    plain.DrawChanges(drawnAsUsual);
                    ASSERT_EQ(fromCopies.Bytes(), drawnAsUsual.Bytes()) << "frame " << frame;
                    if (frame == 2) {
                        copiesMade = copying.ScaledCopies().CopyCount();
                    }
                    copying.EndFrame();
                    plain.EndFrame();
                }
                EXPECT_EQ(copiesMade, 3u);  // the three magnified pictures
                EXPECT_EQ(plain.ScaledCopies().CopyCount(), 0u);
            }
        }
    }
}

// Two pictures magnified five times (A, B) and a small one (S) on a 200 x 100 target, drawn
// straight through the cache: which frames make copies, and which copies it lets go.
class CopyLimits : public ::testing::Test {
protected:
    DrawList ListOf(const std::string& pictures) {
        DrawList list;
        for (char name : pictures) {
            Texture& texture = name == 'A' ? a : name == 'B' ? b : small;
            const double left = name == 'A' ? 0.0 : name == 'B' ? 100.0 : 40.0;
            const double side = name == 'S' ? 20.0 : 100.0;
            const QuadCorners corners{{left, side}, {left + side, side}, {left, 0.0}};
            TexturedQuadCommand quad;
            EXPECT_TRUE(MakeTexturedQuad(
                texture, {0, 0, double(texture.GetWidth()), double(texture.GetHeight())}, corners,
                {0, 0, 200, 100}, kWhite, nullptr, quad));
            list.Add(quad);
        }
        return list;
    }
    // Draws `pictures` in a frame through `cache`: those drawn from a copy, and how many
    // copies are kept once the frame has ended.
    std::pair<std::string, size_t> Frame(ScaledCopyCache& cache, const std::string& pictures) {
        const DrawList list = ListOf(pictures);
        const PixelBounds whole{0, 0, 200, 100};
        std::vector<ScaledCopy*> copies;
        cache.Prepare(list, 200, 100, {&whole, 1}, copies);
        EXPECT_EQ(copies.size(), list.Size());
        std::string fromCopies;
        for (size_t i = 0; i < copies.size() && i < pictures.size(); ++i) {
            if (copies[i] != nullptr) {
                fromCopies += pictures[i];
            }
        }
        cache.EndFrame();
        EXPECT_LE(cache.Bytes(), budget);
        EXPECT_EQ(cache.Bytes() == 0, cache.CopyCount() == 0);
        return {fromCopies, cache.CopyCount()};
    }

    World world;
    Texture& a = Art(world, 20, 20, 0);
    Texture& b = Art(world, 20, 20, 1);
    Texture& small = Art(world, 4, 4, 2);
    const size_t oneCopy = ScaledCopy::BytesFor({0, 0, 100, 100});
    size_t budget = 4 * oneCopy;
};

struct LimitCase {
    const char* what;
    std::function<void(ScaledCopyCache::Limits&, size_t oneCopy)> limits;
    std::vector<std::string> frames;      // the pictures drawn in each frame
    std::vector<std::string> fromCopies;  // those of them drawn from a copy
    std::vector<size_t> kept;             // the copies kept after each frame
};

TEST_F(CopyLimits, CopiesAreMadeForPicturesDrawnFrameAfterFrameAndKeptWithinTheirLimits) {
    const std::vector<LimitCase> cases = {
        {"a picture drawn in frames in a row",
         [](auto&, size_t) {},
         {"A", "A", "A"},
         {"", "A", "A"},
         {0, 1, 1}},
        {"a picture drawn every other frame",
         [](auto&, size_t) {},
         {"A", "", "A", "", "A"},
         {"", "", "", "", ""},
         {0, 0, 0, 0, 0}},
        {"a small picture", [](auto&, size_t) {}, {"S", "S", "S"}, {"", "", ""}, {0, 0, 0}},
        {"pictures magnified more than the limit",
         [](auto& l, size_t) { l.largestMagnification = 4.0; },
         {"AB", "AB", "AB"},
         {"", "", ""},
         {0, 0, 0}},
        {"copies not drawn lately",
         [](auto& l, size_t) { l.idleFrames = 2; },
         {"AB", "AB", "", "A", "", "", "B"},
         {"", "AB", "", "A", "", "", ""},
         {0, 2, 2, 1, 1, 0, 0}},
        {"a budget for one copy, which keeps the one drawn in this frame",
         [](auto& l, size_t one) { l.byteBudget = one + one / 2; },
         {"AB", "AB", "AB", "B", "AB"},
         {"", "A", "A", "B", "B"},
         {0, 1, 1, 1, 1}},
        {"no budget",
         [](auto& l, size_t) { l.byteBudget = 0; },
         {"AB", "AB", "AB"},
         {"", "", ""},
         {0, 0, 0}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScaledCopyCache::Limits limits;
        limits.byteBudget = budget;
        limits.framesBeforeCopy = 2;
        limits.smallestPixels = 1000;
        c.limits(limits, oneCopy);
        ScaledCopyCache cache(limits);
        std::vector<std::string> fromCopies;
        std::vector<size_t> kept;
        for (const std::string& frame : c.frames) {
            const auto [drawnFromCopies, copiesKept] = Frame(cache, frame);
            fromCopies.push_back(drawnFromCopies);
            kept.push_back(copiesKept);
        }
        EXPECT_EQ(fromCopies, c.fromCopies);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(CopyLimits, ACopyGoesWhenItsTextureChangesOrIsDestroyed) {
    ScaledCopyCache::Limits limits;
    limits.byteBudget = budget;
    limits.framesBeforeCopy = 2;
    ScaledCopyCache cache(limits);
    Frame(cache, "AB");
    ASSERT_EQ(Frame(cache, "AB").second, 2u);
    std::vector<uint8_t> pixels = a.GetPixels();
    a.SetPixels(a.GetWidth(), a.GetHeight(), std::move(pixels));
    EXPECT_EQ(Frame(cache, "B").second, 1u);
    world.Destroy(b);
    world.Step();
    EXPECT_EQ(Frame(cache, "").second, 0u);
}

}  // namespace
