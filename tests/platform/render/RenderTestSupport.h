#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <ostream>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuffer.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/PixelRows.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureTools.h"

namespace platform {

inline std::ostream& operator<<(std::ostream& out, const Rgba8& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}

namespace testing {

inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kGreen{0, 255, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kBlack{0, 0, 0, 255};
inline constexpr Rgba8 kWhite{255, 255, 255, 255};

inline Color ToColor(Rgba8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Restores the machine's own choice of row kernels when a test that switches them is done.
class VectorUnitsGuard {
public:
    VectorUnitsGuard() : saved_(pixel::VectorUnitsInUse()) {}
    ~VectorUnitsGuard() { pixel::UseVectorUnits(saved_); }

private:
    pixel::VectorUnits saved_;
};

enum class Halves { LeftRight, BottomTop };

// A texture of two colours, `first` in the left (or bottom) half and `second` in the other, so
// that flips and rotations show; `width` x `height` texels.
inline Texture& TwoColourTexture(World& world, int width, int height, Rgba8 first, Rgba8 second,
                                 Halves halves = Halves::LeftRight) {
    Texture& texture = CreateTexture(world, "two colours", width, height);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const bool inFirst =
                halves == Halves::LeftRight ? x < width / 2 : row >= height - height / 2;
            const Rgba8 c = inFirst ? first : second;
            const int y = row;
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    texture.SetPixels(width, height, std::move(pixels));
    return texture;
}

// A small world seen by one camera: a 100 x 100 pixel screen and a camera at the origin that
// sees 10 x 10 world units (10 pixels a unit), black background. Sprites made by AddSprite
// have 10 texels a unit, so a texel is a screen pixel.
class RenderScene : public ::testing::Test {
protected:
    RenderScene() {
        world.GetScreen().SetSize(100, 100);
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
        camera->backgroundColor = Color::Black();
    }

    SpriteRenderer& AddSprite(Texture& texture, glm::vec3 position, int32_t sortingOrder = 0,
                              std::string name = "sprite") {
        Sprite& sprite =
            CreateSprite(world, name, texture,
                         {0.0f, 0.0f, float(texture.GetWidth()), float(texture.GetHeight())},
                         {0.5f, 0.5f}, 10.0f);
        GameObject& object = world.CreateObject(std::move(name));
        object.GetTransform().SetLocalPosition(position);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Ref<Sprite>(&sprite);
        renderer.sortingOrder = sortingOrder;
        return renderer;
    }
    SpriteRenderer& AddSolidSprite(int width, int height, Rgba8 colour, glm::vec3 position,
                                   int32_t sortingOrder = 0) {
        return AddSprite(CreateTexture(world, "solid", width, height, ToColor(colour)), position,
                         sortingOrder);
    }

    const FrameBuffer& Draw() {
        renderer.DrawScene(frame);
        return frame;
    }
    // The pixel at screen point (x, y), origin bottom-left.
    Rgba8 At(int x, int y) const { return frame.AtScreen(x, y); }
    // How many pixels of the frame are exactly `colour`.
    int Count(Rgba8 colour) const {
        int n = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                n += frame.AtRow(x, y) == colour;
            }
        }
        return n;
    }

    World world;
    Camera* camera = nullptr;
    FrameRenderer renderer{world, nullptr, FrameRenderer::Options{1}};
    FrameBuffer frame;
};

}  // namespace testing
}  // namespace platform
