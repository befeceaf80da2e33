#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Coordinate arithmetic shared by the rasterizer's passes.
namespace platform::raster {

// Far beyond any picture, small enough that int conversions never overflow.
inline constexpr double kCoordinateLimit = 1 << 24;

inline int ClampToInt(double v) {
    if (!(v > -kCoordinateLimit)) {
        return int(-kCoordinateLimit);  // also NaN
    }
    return v < kCoordinateLimit ? int(v) : int(kCoordinateLimit);
}

// Texel coordinates step across a row in 16.16 fixed point.
inline constexpr double kFixedOne = 65536.0;

inline int64_t ToFixed(double v) {
    return int64_t(std::llround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit) * kFixedOne));
}

// Narrows columns [x0, x1) to those whose centre maps into [lo, hi) under
// f(x) = a + d * (x + 0.5). The columns kept depend on a, d, lo and hi alone, never on the
// columns asked about, so a picture covers the same pixels however it is clipped.
inline void KeepColumnsMappingInto(double a, double d, double lo, double hi, int& x0, int& x1) {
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

// The texels [x0, x1) x [y0, y1) of a width x height texture that a picture's region
// [regionX0, regionX1) x [regionY0, regionY1) reaches; empty when it lies outside the texture.
struct TexelRect {
    int x0;
    int y0;
    int x1;
    int y1;
    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
};
inline TexelRect TexelsReached(double regionX0, double regionY0, double regionX1, double regionY1,
                               int width, int height) {
    return {std::max(0, ClampToInt(std::floor(regionX0))),
            std::max(0, ClampToInt(std::floor(regionY0))),
            std::min(width, ClampToInt(std::ceil(regionX1))),
            std::min(height, ClampToInt(std::ceil(regionY1)))};
}

}  // namespace platform::raster
