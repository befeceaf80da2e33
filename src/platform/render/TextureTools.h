#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"
#include "platform/core/Color.h"

namespace platform {

class World;

// A rectangle of texture pixels, origin at the texture's bottom-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A new texture of width x height pixels, all `fill`.
Texture& CreateTexture(World& world, std::string name, int width, int height,
                       Color fill = Color::Clear());
// A new texture with the size and pixels of `source`.
Texture& DuplicateTexture(World& world, const Texture& source, std::string name);
// A sprite over `rect` of `texture` (pixels, origin bottom-left).
Sprite& CreateSprite(World& world, std::string name, Texture& texture, glm::vec4 rect,
                     glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

// The pixel at (x, y), counted from the bottom-left corner; the rectangle and coordinates of
// these operations must lie inside the texture.
Color GetPixel(const Texture& texture, int x, int y);
// The pixels of `rect` as RGBA bytes, rows from the top down (the layout of Texture).
std::vector<uint8_t> ReadPixels(const Texture& texture, PixelRect rect);
// Writes rgba (rows top-down, `rect` sized) into `texture` at `rect`.
void WritePixels(Texture& texture, PixelRect rect, const std::vector<uint8_t>& rgba);
// Copies `from` of `source` into `destination` with its bottom-left corner at (x, y).
void CopyPixels(const Texture& source, PixelRect from, Texture& destination, int x, int y);

}  // namespace platform
