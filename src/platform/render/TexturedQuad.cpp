#include "platform/render/TexturedQuad.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Texels per pixel below which a picture counts as magnified: up to about twice its size a
// texel is a small block, beyond that blocks show, and smoothing is worth its cost.
constexpr double kLargestMagnificationForNearest = 0.45;
}  // namespace

TexelRegion RegionOfSprite(const Sprite& sprite, const Texture& texture) {
    const double w = texture.GetWidth();
    const double h = texture.GetHeight();
    const glm::dvec4 r(sprite.rect);
    TexelRegion region;
    region.x0 = std::clamp(r.x, 0.0, w);
    region.x1 = std::clamp(r.x + r.z, 0.0, w);
    region.y0 = std::clamp(h - (r.y + r.w), 0.0, h);
    region.y1 = std::clamp(h - r.y, 0.0, h);
    return region;
}

bool MakeTexturedQuad(const Texture& texture, const TexelRegion& region, const QuadCorners& corners,
                      const PixelBounds& clip, Rgba8 tint, TexelSpanCache* spans,
                      TexturedQuadCommand& out) {
    const int tw = texture.GetWidth();
    const int th = texture.GetHeight();
    if (tw <= 0 || th <= 0 || tint.a == 0 || !(region.x0 < region.x1) || !(region.y0 < region.y1)) {
        return false;
    }
    const glm::dvec2 origin = corners.bottomLeft;
    const glm::dvec2 across = corners.bottomRight - origin;  // the picture's left-to-right edge
    const glm::dvec2 up = corners.topLeft - origin;          // its bottom-to-top edge
    const double det = across.x * up.y - up.x * across.y;
    if (!std::isfinite(det) || std::abs(det) < 1e-9) {
        return false;
    }
    const glm::dvec2 fourth = corners.bottomRight + up;
    const double left = std::min({origin.x, corners.bottomRight.x, corners.topLeft.x, fourth.x});
    const double right = std::max({origin.x, corners.bottomRight.x, corners.topLeft.x, fourth.x});
    const double top = std::min({origin.y, corners.bottomRight.y, corners.topLeft.y, fourth.y});
    const double bottom = std::max({origin.y, corners.bottomRight.y, corners.topLeft.y, fourth.y});
    // Every pixel whose centre lies inside the picture; the rasterizer finds which of these
    // really map into the region, row by row.
    const PixelBounds bounds = PixelBounds::Covering(left, top, right, bottom).Intersect(clip);
    if (bounds.IsEmpty()) {
        return false;
    }
    const std::vector<uint8_t>& pixels = texture.GetPixels();
    if (pixels.size() != size_t(tw) * th * 4) {
        return false;
    }

    // A frame point d is the picture point (s, t) with d = origin + s * across + t * up, s and t
    // in [0, 1] from the picture's bottom-left corner; invert that, then map s to texel columns
    // (left to right) and t to texel rows (bottom to top, so rows from the top fall).
    const double rw = region.x1 - region.x0;
    const double rh = region.y1 - region.y0;
    const double dsdx = up.y / det;
    const double dsdy = -up.x / det;
    const double s0 = -(dsdx * origin.x + dsdy * origin.y);
    const double dtdx = -across.y / det;
    const double dtdy = across.x / det;
    const double t0 = -(dtdx * origin.x + dtdy * origin.y);

    out = TexturedQuadCommand{};
    out.bounds = bounds;
    out.texels = pixels.data();
    out.textureWidth = tw;
    out.textureHeight = th;
    out.regionX0 = region.x0;
    out.regionY0 = region.y0;
    out.regionX1 = region.x1;
    out.regionY1 = region.y1;
    out.u0 = region.x0 + rw * s0;
    out.dudx = rw * dsdx;
    out.dudy = rw * dsdy;
    out.v0 = region.y1 - rh * t0;
    out.dvdx = -rh * dtdx;
    out.dvdy = -rh * dtdy;
    // An upright picture changes texture row only from one frame row to the next; rounding
    // noise must not send it down the slower path for rotated pictures.
    if (std::abs(out.dvdx) * (right - left + 1.0) < 1e-4) {
        out.dvdx = 0.0;
    }
    if (std::abs(out.dudy) * (bottom - top + 1.0) < 1e-4) {
        out.dudy = 0.0;
    }
    // Nearest sampling shows an upright picture drawn at its size (or smaller) exactly; one
    // magnified more than about twice, or turned, would show blocks and stairs, so it is
    // sampled smoothly.
    const bool upright = out.dvdx == 0.0 && out.dudy == 0.0;
    const bool magnified = std::abs(out.dudx) < kLargestMagnificationForNearest ||
                           std::abs(out.dvdy) < kLargestMagnificationForNearest;
    out.sampling = upright && !magnified ? TextureSampling::Nearest : TextureSampling::Smooth;
    out.tint = tint;
    out.rowSpans = spans != nullptr ? spans->SpansOf(texture) : nullptr;
    out.texture = Ref<Texture>(const_cast<Texture*>(&texture));
    out.textureVersion = texture.GetVersion();
    return true;
}

}  // namespace platform
