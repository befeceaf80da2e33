#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/PixelMath.h"

namespace platform {

PixelBounds PixelBounds::Intersect(const PixelBounds& o) const {
    PixelBounds r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.IsEmpty()) {
        return {r.x0, r.y0, r.x0, r.y0};
    }
    return r;
}

namespace {

// Far beyond any picture, small enough that int conversions never overflow.
constexpr double kCoordinateLimit = 1 << 24;

int ClampToInt(double v) {
    if (!(v > -kCoordinateLimit)) {
        return int(-kCoordinateLimit);  // also NaN
    }
    return v < kCoordinateLimit ? int(v) : int(kCoordinateLimit);
}

}  // namespace

PixelBounds PixelBounds::Covering(double left, double top, double right, double bottom) {
    // Pixel x is covered when left <= x + 0.5 < right.
    return {ClampToInt(std::ceil(left - 0.5)), ClampToInt(std::ceil(top - 0.5)),
            ClampToInt(std::ceil(right - 0.5)), ClampToInt(std::ceil(bottom - 0.5))};
}

namespace {

using pixel::Load;
using pixel::Pack;
using pixel::Put;
using pixel::Store;

// Narrows columns [x0, x1) to those whose centre maps into [lo, hi) under
// f(x) = a + d * (x + 0.5).
void KeepColumnsMappingInto(double a, double d, double lo, double hi, int& x0, int& x1) {
    if (d == 0.0) {
        if (!(a >= lo && a < hi)) {
            x1 = x0;
        }
        return;
    }
    double first;
    double end;
    if (d > 0.0) {
        first = std::ceil((lo - a) / d - 0.5);
        end = std::ceil((hi - a) / d - 0.5);
    } else {
        first = std::floor((hi - a) / d - 0.5) + 1.0;
        end = std::floor((lo - a) / d - 0.5) + 1.0;
    }
    x0 = std::max(x0, ClampToInt(first));
    x1 = std::min(x1, ClampToInt(end));
}

void RasterizeClear(const ClearCommand& c, FrameBuffer& target, int rowBegin, int rowEnd) {
    const uint32_t colour = Pack(c.colour);
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        uint8_t* p = target.Data() + size_t(y) * target.Stride() + size_t(c.bounds.x0) * 4;
        for (int x = c.bounds.x0; x < c.bounds.x1; ++x, p += 4) {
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
        const uint8_t* m = c.coverage + size_t(y - c.y) * c.maskWidth + (b.x0 - c.x);
        uint8_t* p = target.Data() + size_t(y) * target.Stride() + size_t(b.x0) * 4;
        for (int x = b.x0; x < b.x1; ++x, p += 4, ++m) {
            if (*m != 0) {
                Put(p, rgb, pixel::Div255(uint32_t(*m) * alpha));
            }
        }
    }
}

// How texels are tinted: not at all, only their opacity, or every channel. Chosen once per
// quad so the pixel loops carry no test for it.
enum class Tinting { None, AlphaOnly, Full };

template <Tinting T>
inline void PutTexel(uint8_t* p, uint32_t texel, const QuadTint& tint) {
    uint32_t a = texel >> 24;
    if constexpr (T != Tinting::None) {
        a = pixel::Div255(a * tint.a);
    }
    if (a == 0) {
        return;
    }
    uint32_t rgb = texel & 0x00FFFFFFu;
    if constexpr (T == Tinting::Full) {
        rgb = pixel::MultiplyRgb(texel, tint);
    }
    if (a == 255) {
        Store(p, rgb | 0xFF000000u);
        return;
    }
    pixel::BlendOver(p, rgb, a);
}

// Texel coordinates step across a row in 16.16 fixed point.
constexpr double kFixedOne = 65536.0;

int64_t ToFixed(double v) {
    return int64_t(std::llround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit) * kFixedOne));
}

struct QuadSetup {
    int texelX0, texelX1, texelY0, texelY1;  // the region in whole texels, clamped to the texture
    size_t stride;
};

template <Tinting T>
void RasterizeQuadRows(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target,
                       int rowBegin, int rowEnd) {
    const bool rotated = c.dvdx != 0.0;
    const int lastX = s.texelX1 - 1;
    const int lastY = s.texelY1 - 1;
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        const double py = y + 0.5;
        const double uRow = c.u0 + c.dudy * py;
        const double vRow = c.v0 + c.dvdy * py;
        int x0 = c.bounds.x0;
        int x1 = c.bounds.x1;
        uint8_t* out = target.Data() + size_t(y) * target.Stride();
        if (!rotated) {
            // One texture row feeds the whole destination row: skip it when it is empty, and
            // draw only the columns that map onto its visible part.
            if (!(vRow >= c.regionY0 && vRow < c.regionY1)) {
                continue;
            }
            const int ty = std::clamp(int(std::floor(vRow)), s.texelY0, lastY);
            double lo = c.regionX0;
            double hi = c.regionX1;
            if (c.rowSpans != nullptr) {
                const TexelRowSpan span = c.rowSpans[ty];
                lo = std::max(lo, double(span.begin));
                hi = std::min(hi, double(span.end));
                if (!(lo < hi)) {
                    continue;
                }
            }
            KeepColumnsMappingInto(uRow, c.dudx, lo, hi, x0, x1);
            if (x0 >= x1) {
                continue;
            }
            const uint8_t* row = c.texels + size_t(ty) * s.stride;
            int64_t u = ToFixed(uRow + c.dudx * (x0 + 0.5));
            const int64_t du = ToFixed(c.dudx);
            uint8_t* p = out + size_t(x0) * 4;
            for (int x = x0; x < x1; ++x, p += 4, u += du) {
                const int tx = std::clamp(int(u >> 16), s.texelX0, lastX);
                PutTexel<T>(p, Load(row + size_t(tx) * 4), c.tint);
            }
            continue;
        }
        KeepColumnsMappingInto(uRow, c.dudx, c.regionX0, c.regionX1, x0, x1);
        KeepColumnsMappingInto(vRow, c.dvdx, c.regionY0, c.regionY1, x0, x1);
        if (x0 >= x1) {
            continue;
        }
        int64_t u = ToFixed(uRow + c.dudx * (x0 + 0.5));
        int64_t v = ToFixed(vRow + c.dvdx * (x0 + 0.5));
        const int64_t du = ToFixed(c.dudx);
        const int64_t dv = ToFixed(c.dvdx);
        uint8_t* p = out + size_t(x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4, u += du, v += dv) {
            const int tx = std::clamp(int(u >> 16), s.texelX0, lastX);
            const int ty = std::clamp(int(v >> 16), s.texelY0, lastY);
            PutTexel<T>(p, Load(c.texels + size_t(ty) * s.stride + size_t(tx) * 4), c.tint);
        }
    }
}

// ---- smooth (bilinear) sampling -------------------------------------------------------------
//
// Texels are blended as premultiplied colours (colour times opacity), so that a transparent
// neighbour lends no colour: no dark fringe around a picture's edge. Pixels stay packed words
// here, two 16-bit lanes at a time, with 7-bit blend fractions.

constexpr uint32_t kFractionOne = 128;
constexpr uint32_t kLanes = 0x00FF00FFu;

inline uint32_t Premultiply(uint32_t texel) {
    const uint32_t a = texel >> 24;
    if (a == 255) {
        return texel;
    }
    if (a == 0) {
        return 0;
    }
    return pixel::Div255Lanes((texel & kLanes) * a) |
           pixel::Div255(((texel >> 8) & 0xFFu) * a) << 8 | a << 24;
}

// p and q mixed, `f` (0 to 128) of the way from p to q. A premultiplied colour stays one (no
// channel above its opacity), since each lane is blended alike and rounded down.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = kFractionOne - f;
    const uint32_t rb = (((p & kLanes) * g + (q & kLanes) * f) >> 7) & kLanes;
    const uint32_t ga = ((((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f) >> 7) & kLanes;
    return rb | ga << 8;
}

template <Tinting T>
inline uint32_t TintPremultiplied(uint32_t s, const QuadTint& tint) {
    if constexpr (T == Tinting::Full) {
        const uint32_t a = pixel::Div255((s >> 24) * tint.a);
        const uint32_t ta = tint.a;
        // A factor above 1 may brighten a channel past its opacity: clamped there, which is the
        // straight colour clamped to full intensity.
        auto channel = [&](uint32_t c, uint32_t factor) {
            return std::min(pixel::Div255(pixel::Div255(c * factor) * ta), a);
        };
        const uint32_t r = channel(s & 0xFFu, tint.r);
        const uint32_t g = channel((s >> 8) & 0xFFu, tint.g);
        const uint32_t b = channel((s >> 16) & 0xFFu, tint.b);
        return r | g << 8 | b << 16 | a << 24;
    } else if constexpr (T == Tinting::AlphaOnly) {
        return pixel::Div255Lanes((s & kLanes) * tint.a) |
               pixel::Div255Lanes(((s >> 8) & kLanes) * tint.a) << 8;
    } else {
        (void)tint;
        return s;
    }
}

// "Over" for a premultiplied colour: source + destination * (1 - source opacity).
template <Tinting T>
inline void PutPremultiplied(uint8_t* p, uint32_t s, const QuadTint& tint) {
    s = TintPremultiplied<T>(s, tint);
    const uint32_t a = s >> 24;
    if (a == 255) {
        Store(p, s);
        return;
    }
    if (a == 0) {
        return;
    }
    const uint32_t d = Load(p);
    const uint32_t keep = 255 - a;
    const uint32_t rb = (s & kLanes) + pixel::Div255Lanes((d & kLanes) * keep);
    const uint32_t ga = ((s >> 8) & kLanes) + pixel::Div255Lanes(((d >> 8) & kLanes) * keep);
    Store(p, rb | ga << 8);
}

// A sample coordinate (16.16, at a pixel centre) as the left (upper) texel of the pair around
// it and the fraction towards the next one. Texel centres sit at .5.
inline void SplitSample(int64_t coordinate, int& first, uint32_t& fraction) {
    const int64_t fromCentres = coordinate - (int64_t(1) << 15);
    first = int(fromCentres >> 16);
    fraction = uint32_t(fromCentres >> 9) & (kFractionOne - 1);
}

// The visible columns of two texture rows together; false when both are empty.
bool UnionOfSpans(const TexelRowSpan& a, const TexelRowSpan& b, double& lo, double& hi) {
    const bool aEmpty = a.begin >= a.end;
    const bool bEmpty = b.begin >= b.end;
    if (aEmpty && bEmpty) {
        return false;
    }
    lo = aEmpty ? b.begin : bEmpty ? a.begin : std::min(a.begin, b.begin);
    hi = aEmpty ? b.end : bEmpty ? a.end : std::max(a.end, b.end);
    return true;
}

template <Tinting T>
void RasterizeSmoothQuadRows(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target,
                             int rowBegin, int rowEnd) {
    const bool rotated = c.dvdx != 0.0;
    const int lastX = s.texelX1 - 1;
    const int lastY = s.texelY1 - 1;
    const int64_t du = ToFixed(c.dudx);
    const int64_t dv = ToFixed(c.dvdx);
    // An upright picture mixes the same two texture rows across a whole frame row: they are
    // mixed once into this row of premultiplied texels, leaving two texels a pixel.
    std::vector<uint32_t> mixedRow(rotated ? 0 : size_t(s.texelX1 - s.texelX0));
    for (int y = std::max(c.bounds.y0, rowBegin); y < std::min(c.bounds.y1, rowEnd); ++y) {
        const double py = y + 0.5;
        const double uRow = c.u0 + c.dudy * py;
        const double vRow = c.v0 + c.dvdy * py;
        int x0 = c.bounds.x0;
        int x1 = c.bounds.x1;
        uint8_t* out = target.Data() + size_t(y) * target.Stride();
        // Which pixels the picture covers does not depend on the sampling: the same test as
        // for nearest sampling.
        KeepColumnsMappingInto(vRow, c.dvdx, c.regionY0, c.regionY1, x0, x1);
        if (!rotated) {
            int firstRow;
            uint32_t fy;
            SplitSample(ToFixed(vRow), firstRow, fy);
            const int upper = std::clamp(firstRow, s.texelY0, lastY);
            const int lower = std::clamp(firstRow + 1, s.texelY0, lastY);
            double lo = c.regionX0;
            double hi = c.regionX1;
            if (c.rowSpans != nullptr) {
                // A pixel takes colour from texels up to one column away on either side.
                double spanLo;
                double spanHi;
                if (!UnionOfSpans(c.rowSpans[upper], c.rowSpans[lower], spanLo, spanHi)) {
                    continue;
                }
                lo = std::max(lo, spanLo - 0.5);
                hi = std::min(hi, spanHi + 0.5);
            }
            KeepColumnsMappingInto(uRow, c.dudx, lo, hi, x0, x1);
            if (x0 >= x1) {
                continue;
            }
            int64_t u = ToFixed(uRow + c.dudx * (x0 + 0.5));
            // The texels this row's pixels reach, whichever way the picture runs.
            int from;
            int to;
            uint32_t unused;
            SplitSample(u, from, unused);
            SplitSample(u + du * (x1 - 1 - x0), to, unused);
            if (from > to) {
                std::swap(from, to);
            }
            from = std::clamp(from, s.texelX0, lastX);
            to = std::clamp(to + 1, s.texelX0, lastX);
            const uint8_t* upperRow = c.texels + size_t(upper) * s.stride;
            const uint8_t* lowerRow = c.texels + size_t(lower) * s.stride;
            for (int k = from; k <= to; ++k) {
                mixedRow[size_t(k - s.texelX0)] =
                    Mix(Premultiply(Load(upperRow + size_t(k) * 4)),
                        Premultiply(Load(lowerRow + size_t(k) * 4)), fy);
            }
            const uint32_t* mixed = mixedRow.data() - s.texelX0;
            uint8_t* p = out + size_t(x0) * 4;
            for (int x = x0; x < x1; ++x, p += 4, u += du) {
                int column;
                uint32_t fx;
                SplitSample(u, column, fx);
                const uint32_t left = mixed[std::clamp(column, from, to)];
                const uint32_t right = mixed[std::clamp(column + 1, from, to)];
                PutPremultiplied<T>(p, Mix(left, right, fx), c.tint);
            }
            continue;
        }
        KeepColumnsMappingInto(uRow, c.dudx, c.regionX0, c.regionX1, x0, x1);
        if (x0 >= x1) {
            continue;
        }
        int64_t u = ToFixed(uRow + c.dudx * (x0 + 0.5));
        int64_t v = ToFixed(vRow + c.dvdx * (x0 + 0.5));
        uint8_t* p = out + size_t(x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4, u += du, v += dv) {
            int column;
            int row;
            uint32_t fx;
            uint32_t fy;
            SplitSample(u, column, fx);
            SplitSample(v, row, fy);
            const size_t left = size_t(std::clamp(column, s.texelX0, lastX)) * 4;
            const size_t right = size_t(std::clamp(column + 1, s.texelX0, lastX)) * 4;
            const uint8_t* upper = c.texels + size_t(std::clamp(row, s.texelY0, lastY)) * s.stride;
            const uint8_t* lower =
                c.texels + size_t(std::clamp(row + 1, s.texelY0, lastY)) * s.stride;
            const uint32_t top =
                Mix(Premultiply(Load(upper + left)), Premultiply(Load(upper + right)), fx);
            const uint32_t bottom =
                Mix(Premultiply(Load(lower + left)), Premultiply(Load(lower + right)), fx);
            PutPremultiplied<T>(p, Mix(top, bottom, fy), c.tint);
        }
    }
}

template <Tinting T>
void RasterizeQuadWith(const TexturedQuadCommand& c, const QuadSetup& s, FrameBuffer& target,
                       int rowBegin, int rowEnd) {
    if (c.sampling == TextureSampling::Smooth) {
        RasterizeSmoothQuadRows<T>(c, s, target, rowBegin, rowEnd);
    } else {
        RasterizeQuadRows<T>(c, s, target, rowBegin, rowEnd);
    }
}

void RasterizeQuad(const TexturedQuadCommand& c, FrameBuffer& target, int rowBegin, int rowEnd) {
    if (c.texels == nullptr || c.tint.a == 0) {
        return;
    }
    QuadSetup s;
    s.texelX0 = std::max(0, ClampToInt(std::floor(c.regionX0)));
    s.texelY0 = std::max(0, ClampToInt(std::floor(c.regionY0)));
    s.texelX1 = std::min(c.textureWidth, ClampToInt(std::ceil(c.regionX1)));
    s.texelY1 = std::min(c.textureHeight, ClampToInt(std::ceil(c.regionY1)));
    s.stride = size_t(c.textureWidth) * 4;
    if (s.texelX0 >= s.texelX1 || s.texelY0 >= s.texelY1) {
        return;
    }
    const QuadTint& t = c.tint;
    if (t.r == 255 && t.g == 255 && t.b == 255) {
        if (t.a == 255) {
            RasterizeQuadWith<Tinting::None>(c, s, target, rowBegin, rowEnd);
        } else {
            RasterizeQuadWith<Tinting::AlphaOnly>(c, s, target, rowBegin, rowEnd);
        }
    } else {
        RasterizeQuadWith<Tinting::Full>(c, s, target, rowBegin, rowEnd);
    }
}

}  // namespace

void Rasterize(const DrawList& list, FrameBuffer& target, int rowBegin, int rowEnd) {
    // Every command's bounds are clipped here as well, so a list made for another picture size
    // can never write outside this one.
    const PixelBounds whole{0, 0, target.Width(), target.Height()};
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, target.Height());
    for (const DrawCommand& command : list.Commands()) {
        std::visit(
            [&](auto c) {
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
                    RasterizeQuad(c, target, rowBegin, rowEnd);
                } else {
                    RasterizeMask(c, target, rowBegin, rowEnd);
                }
            },
            command);
    }
}

}  // namespace platform
