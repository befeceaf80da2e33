#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/assets/Texture.h"
#include "platform/render/FrameBuffer.h"

namespace platform {

// A rectangle of frame buffer pixels: columns [x0, x1) of rows [y0, y1), rows from the top.
struct PixelBounds {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    PixelBounds Intersect(const PixelBounds& o) const;
    // The pixels whose centres lie in [left, right) x [top, bottom) (rows from the top), so
    // that rectangles sharing an edge never both draw a pixel.
    static PixelBounds Covering(double left, double top, double right, double bottom);
    friend bool operator==(const PixelBounds&, const PixelBounds&) = default;
};

// Which columns of each texture row hold a pixel that is not fully transparent: what lets the
// rasterizer skip the empty margins of a sprite, and its empty rows, without reading them.
struct TexelRowSpan {
    uint16_t begin = 0;  // first visible column
    uint16_t end = 0;    // one past the last; begin == end for an empty row
};

// Replaces the pixels in `bounds` with `colour` (no blending): a camera's clear.
struct ClearCommand {
    PixelBounds bounds;
    Rgba8 colour;
};

// Blends `colour` over the pixels in `bounds`.
struct SolidRectCommand {
    PixelBounds bounds;
    Rgba8 colour;
};

// What a textured quad's texels are multiplied by. Colour factors run from 0 to 2 in steps of
// 1/255 (255 is 1), so that a renderer's material can brighten a picture as well as darken it;
// a result above full intensity is clamped only as the pixel is written. Opacity runs from 0 to
// 1 (255).
struct QuadTint {
    uint16_t r = 255;
    uint16_t g = 255;
    uint16_t b = 255;
    uint8_t a = 255;

    QuadTint() = default;
    // A colour is a tint as it stands (implicit, so that plain colours pass where tints go).
    QuadTint(Rgba8 c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    // Colour channels clamped to [0, 2] and opacity to [0, 1], rounded; NaN counts as 0.
    static QuadTint FromColor(const Color& color) {
        auto scaled = [](float v, float top) {
            return v > 0.0f ? uint16_t(std::lround(std::min(v, top) * 255.0f)) : uint16_t(0);
        };
        QuadTint t;
        t.r = scaled(color.r, 2.0f);
        t.g = scaled(color.g, 2.0f);
        t.b = scaled(color.b, 2.0f);
        t.a = uint8_t(scaled(color.a, 1.0f));
        return t;
    }
    friend bool operator==(const QuadTint&, const QuadTint&) = default;
};

enum class TextureSampling {
    Nearest,  // the texel the point falls in: exact for pictures drawn at their own size
    Smooth,   // the four texels around it, blended by distance (bilinear), edges clamped
};

// Draws a texture through an affine map: the destination pixel whose centre is (px, py) shows
// the texture at (u, v) with
//   u = u0 + dudx * px + dudy * py,   v = v0 + dvdx * px + dvdy * py
// (texels, rows from the top), when that point lies in the region; pixels outside `bounds` or
// mapping outside the region are left alone. Texels are sampled as `sampling` says (never from
// outside the region), multiplied by `tint` and blended.
struct TexturedQuadCommand {
    PixelBounds bounds;
    const uint8_t* texels = nullptr;  // PixelFormat::Rgba8TopDown
    int textureWidth = 0;
    int textureHeight = 0;
    // The region of the texture that is drawn, in texels, rows from the top.
    double regionX0 = 0.0;
    double regionY0 = 0.0;
    double regionX1 = 0.0;
    double regionY1 = 0.0;
    double u0 = 0.0, dudx = 0.0, dudy = 0.0;
    double v0 = 0.0, dvdx = 0.0, dvdy = 0.0;
    QuadTint tint;
    TextureSampling sampling = TextureSampling::Nearest;
    const TexelRowSpan* rowSpans = nullptr;  // one per texture row; null when not known
    // The texture the texels belong to and its version when the command was made, so that a
    // list kept for later can tell whether they are still the same.
    Ref<Texture> texture;
    uint64_t textureVersion = 0;
};

// Blends `colour`, its alpha scaled by an 8-bit coverage mask (text), with the mask's top-left
// corner at column x, row y.
struct CoverageMaskCommand {
    PixelBounds bounds;  // where it may draw: the mask's rectangle, clipped
    const uint8_t* coverage = nullptr;
    int maskWidth = 0;
    int maskHeight = 0;
    int x = 0;
    int y = 0;
    Rgba8 colour;
};

using DrawCommand =
    std::variant<ClearCommand, SolidRectCommand, TexturedQuadCommand, CoverageMaskCommand>;

// What one picture is made of, back to front. Commands point at texture and mask pixels that
// must stay unchanged until the list has been rasterized.
class DrawList {
public:
    void Add(const DrawCommand& command) { commands_.push_back(command); }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    size_t Size() const { return commands_.size(); }
    void Clear() { commands_.clear(); }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace platform
