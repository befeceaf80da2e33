#pragma once

#include <glm/glm.hpp>

#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"
#include "platform/render/DrawList.h"
#include "platform/render/TexelSpanCache.h"

namespace platform {

// Where a picture's corners land in a frame: pixels, rows from the top. The picture's fourth
// corner follows from these three (a parallelogram: any mix of scale, rotation and mirroring).
struct QuadCorners {
    glm::dvec2 bottomLeft{0.0};
    glm::dvec2 bottomRight{0.0};
    glm::dvec2 topLeft{0.0};
};

// A rectangle of texels, rows from the top, x0 < x1 and y0 < y1 when not empty.
struct TexelRegion {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

// The texels a sprite shows: its rectangle (measured from the texture's bottom-left corner)
// turned into rows from the top and kept inside the texture.
TexelRegion RegionOfSprite(const Sprite& sprite, const Texture& texture);

// The command that draws `region` of `texture` stretched over `corners`, within `clip`, with
// the texture's row spans from `spans` when given. Returns false when nothing would be drawn
// (no pixels, a flat quad, nothing inside the clip); the texture's pixels are read only when
// something is, so that a picture decoded on first use is decoded when it is first seen.
bool MakeTexturedQuad(const Texture& texture, const TexelRegion& region, const QuadCorners& corners,
                      const PixelBounds& clip, Rgba8 tint, TexelSpanCache* spans,
                      TexturedQuadCommand& out);

}  // namespace platform
