/*
 * Creates textures and sprites as assets of a world and reads, writes and copies pixel rectangles.
 * Callers count y from the bottom while the bytes are stored from the top row down; Offset
 * converts between the two. Changes to pixels end in SetPixels, which raises the texture's version
 * so that caches notice them.
 */
#include "platform/render/TextureTools.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/World.h"

namespace platform {

namespace {

uint8_t ToByte(float channel) {
    // Clamping comes first, as a value above 255 would wrap in the byte; 0.5 gives 127.5, rounded
    // to 128.
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Empty rectangles pass, even on the far edge.
bool Inside(const Texture& texture, PixelRect r) {
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 &&
           r.x + r.width <= texture.GetWidth() && r.y + r.height <= texture.GetHeight();
}

// Byte offset of pixel (x, y) counted from the bottom-left, in top-down rows.
size_t Offset(const Texture& texture, int x, int y) {
    // In an 8 x 4 texture, pixel (2, 0) is in stored row 3, at byte (3 * 8 + 2) * 4 = 104.
    const int row = texture.GetHeight() - 1 - y;
    return (size_t(row) * texture.GetWidth() + x) * 4;
}

}  // namespace

Texture& CreateTexture(World& world, std::string name, int width, int height, Color fill) {
    // Has to precede the size_t conversion below, which would turn a negative size into a huge
    // one.
    PLATFORM_CHECK(width >= 0 && height >= 0, "a texture's size cannot be negative");
    Texture& texture = world.CreateAsset<Texture>(std::move(name));
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        std::memcpy(&pixels[i], rgba, 4);
    }
    texture.SetPixels(width, height, std::move(pixels));
    return texture;
}

Texture& DuplicateTexture(World& world, const Texture& source, std::string name) {
    Texture& texture = world.CreateAsset<Texture>(std::move(name));
    texture.SetPixels(source.GetWidth(), source.GetHeight(), source.GetPixels());
    return texture;
}

Sprite& CreateSprite(World& world, std::string name, Texture& texture, glm::vec4 rect,
                     glm::vec2 pivot, float pixelsPerUnit) {
    PLATFORM_CHECK(pixelsPerUnit > 0.0f, "a sprite needs a positive pixelsPerUnit");
    Sprite& sprite = world.CreateAsset<Sprite>(std::move(name));
    // The sprite refers to the texture instead of copying its pixels, so later writes to the
    // texture show in it.
    sprite.texture = Ref<Texture>(&texture);
    sprite.rect = rect;
    sprite.pivot = pivot;
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Color GetPixel(const Texture& texture, int x, int y) {
    PLATFORM_CHECK(Inside(texture, {x, y, 1, 1}), "pixel outside the texture");
    const uint8_t* p = &texture.GetPixels()[Offset(texture, x, y)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::vector<uint8_t> ReadPixels(const Texture& texture, PixelRect rect) {
    PLATFORM_CHECK(Inside(texture, rect), "rectangle outside the texture");
    std::vector<uint8_t> out(size_t(rect.width) * rect.height * 4);
    const size_t rowBytes = size_t(rect.width) * 4;
    // A rectangle of zero width can still have rows, and the loop would then index into an empty
    // vector.
    if (out.empty()) {
        return out;
    }
    for (int i = 0; i < rect.height; ++i) {
        // Output row i is the rectangle's i-th row from the top.
        const int y = rect.y + rect.height - 1 - i;
        // For y = 1 and height 3, output rows 0, 1 and 2 come from y = 3, 2 and 1.
        std::memcpy(&out[i * rowBytes], &texture.GetPixels()[Offset(texture, rect.x, y)], rowBytes);
    }
    return out;
}

void WritePixels(Texture& texture, PixelRect rect, const std::vector<uint8_t>& rgba) {
    PLATFORM_CHECK(Inside(texture, rect), "rectangle outside the texture");
    PLATFORM_CHECK(rgba.size() == size_t(rect.width) * rect.height * 4,
                   "pixels must fill the rectangle");
    if (rgba.empty()) {
        return;
    }
    // Edits a copy of the whole picture and hands it back once, so a write of any size raises the
    // version by one.
    std::vector<uint8_t> pixels = texture.GetPixels();
    const size_t rowBytes = size_t(rect.width) * 4;
    for (int i = 0; i < rect.height; ++i) {
        const int y = rect.y + rect.height - 1 - i;
        std::memcpy(&pixels[Offset(texture, rect.x, y)], &rgba[i * rowBytes], rowBytes);
    }
    texture.SetPixels(texture.GetWidth(), texture.GetHeight(), std::move(pixels));
}

void CopyPixels(const Texture& source, PixelRect from, Texture& destination, int x, int y) {
    // ReadPixels fills its own buffer before the write starts, so source and destination may be
    // the same texture with overlapping rectangles.
    WritePixels(destination, {x, y, from.width, from.height}, ReadPixels(source, from));
}

}  // namespace platform
