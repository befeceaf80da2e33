/*
 * Draws a list of commands into a frame buffer in software, in list order, so later commands land
 * on top of earlier ones. Rasterize trims each command's bounds to the clip and the target, skips
 * what becomes empty and hands the rest to the routine for its type. The clear, solid and mask
 * loops compute addresses straight from those bounds, so they rely on that trimming to stay inside
 * the picture.
 */
#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Check.h"
#include "platform/render/PixelMath.h"
#include "platform/render/RasterCoordinates.h"
#include "platform/render/RasterizerQuads.h"

namespace platform {

PixelBounds PixelBounds::Intersect(const PixelBounds& o) const {
    PixelBounds r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Without overlap the subtraction of edges would go negative: columns [0, 4) and [6, 9) meet
    // as 6 to 4. Both axes collapse to zero size instead.
    if (r.IsEmpty()) {
        return {r.x0, r.y0, r.x0, r.y0};
    }
    return r;
}

PixelBounds PixelBounds::Covering(double left, double top, double right, double bottom) {
    // Pixel x is covered when left <= x + 0.5 < right.
    using raster::ClampToInt;
    // The same rounding on both edges makes the end exclusive, so rectangles sharing an edge
    // neither overlap nor leave a gap. From 1.5 to 3.2 gives 1 to 3: pixels 1 and 2, with centres
    // 1.5 and 2.5.
    return {ClampToInt(std::ceil(left - 0.5)), ClampToInt(std::ceil(top - 0.5)),
            ClampToInt(std::ceil(right - 0.5)), ClampToInt(std::ceil(bottom - 0.5))};
}

namespace {

using pixel::Load;
using pixel::Pack;
using pixel::Put;
using pixel::Store;

void RasterizeClear(const ClearCommand& c, FrameBuffer& target, int rowBegin, int rowEnd) {
    const uint32_t colour = Pack(c.colour);
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        uint8_t* p = target.Data() + size_t(y) * target.Stride() + size_t(c.bounds.x0) * 4;
        for (int x = c.bounds.x0; x < c.bounds.x1; ++x, p += 4) {
            // Replaces the pixel, alpha included, where the other commands blend.
            Store(p, colour);
        }
    }
}

void RasterizeSolid(const SolidRectCommand& c, FrameBuffer& target, int rowBegin, int rowEnd) {
    const uint32_t rgb = Pack(c.colour) & 0x00FFFFFFu;
    const uint32_t a = c.colour.a;
    if (a == 0) {
        return;
    }
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        uint8_t* p = target.Data() + size_t(y) * target.Stride() + size_t(c.bounds.x0) * 4;
        for (int x = c.bounds.x0; x < c.bounds.x1; ++x, p += 4) {
            Put(p, rgb, a);
        }
    }
}

void RasterizeMask(const CoverageMaskCommand& c, FrameBuffer& target, int rowBegin, int rowEnd) {
    const uint32_t rgb = Pack(c.colour) & 0x00FFFFFFu;
    const uint32_t alpha = c.colour.a;
    // The mask's own rectangle limits the bounds too, so every read below is inside it.
    const PixelBounds b = c.bounds.Intersect({c.x, c.y, c.x + c.maskWidth, c.y + c.maskHeight});
    for (int y = std::max(b.y0, rowBegin); y < std::min(b.y1, rowEnd); ++y) {
        // One coverage byte per pixel, rows packed without padding. The offset is taken from the
        // mask's unclipped corner: a mask placed at x 5 and clipped to start at 8 is read from its
        // fourth column.
        const uint8_t* m = c.coverage + size_t(y - c.y) * c.maskWidth + (b.x0 - c.x);
        uint8_t* p = target.Data() + size_t(y) * target.Stride() + size_t(b.x0) * 4;
        for (int x = b.x0; x < b.x1; ++x, p += 4, ++m) {
            if (*m != 0) {
                // Coverage scales the colour's opacity: 128 with alpha 128 blends at 64.
                Put(p, rgb, pixel::Div255(uint32_t(*m) * alpha));
            }
        }
    }
}

}  // namespace

void Rasterize(const DrawList& list, FrameBuffer& target, int rowBegin, int rowEnd) {
    Rasterize(list, target, PixelBounds{0, rowBegin, target.Width(), rowEnd});
}

void Rasterize(const DrawList& list, FrameBuffer& target, const PixelBounds& clip,
               std::span<ScaledCopy* const> copies) {
    PLATFORM_CHECK(copies.empty() || copies.size() == list.Size(),
                   "scaled copies are given for every command or none");
    // Every command's bounds are clipped here as well, so a list made for another picture size
    // can never write outside this one.
    const PixelBounds whole = clip.Intersect({0, 0, target.Width(), target.Height()});
    if (whole.IsEmpty()) {
        return;
    }
    const int rowBegin = whole.y0;
    const int rowEnd = whole.y1;
    for (size_t i = 0; i < list.Size(); ++i) {
        std::visit(
            [&](auto c) {
                // `c` is a copy, so the list stays untouched and can be drawn again with another
                // clip.
                c.bounds = c.bounds.Intersect(whole);
                if (c.bounds.IsEmpty()) {
                    return;
                }
                using C = decltype(c);
                if constexpr (std::is_same_v<C, ClearCommand>) {
                    RasterizeClear(c, target, rowBegin, rowEnd);
                } else if constexpr (std::is_same_v<C, SolidRectCommand>) {
                    RasterizeSolid(c, target, rowBegin, rowEnd);
                } else if constexpr (std::is_same_v<C, TexturedQuadCommand>) {
                    // Copies are matched to commands by list position, so entries at other
                    // commands' positions are ignored.
                    RasterizeQuad(c, target, rowBegin, rowEnd,
                                  copies.empty() ? nullptr : copies[i]);
                } else {
                    RasterizeMask(c, target, rowBegin, rowEnd);
                }
            },
            list.Commands()[i]);
    }
}

}  // namespace platform
