#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"

// Pixel arithmetic of the rasterizer. A pixel is handled as one 32-bit word whose bytes are
// R, G, B, A in memory (so R is the low byte on the little-endian machines we build for).
//
// The formulas are branch-free so that the row loops built on them (PixelRows.inc) vectorise;
// the blends give exactly what skipping would (a transparent source leaves the destination as
// it was, an opaque one replaces it), as the tests check for every opacity. They are forced
// inline so that the loops built for wider vector units take them in.
#define PIXEL_INLINE [[gnu::always_inline]] inline

namespace platform::pixel {

static_assert(std::endian::native == std::endian::little,
              "the rasterizer reads RGBA bytes as little-endian words");

inline constexpr uint32_t kLanes = 0x00FF00FFu;

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline uint32_t Pack(Rgba8 c) {
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

// x / 255, rounded, for x in [0, 255 * 255].
PIXEL_INLINE uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The same on the two 16-bit lanes of a word at once.
PIXEL_INLINE uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Blends the colour `rgb` (its alpha byte is ignored) with opacity `a` (0 to 255) over the
// pixel `d`: colour = src * a + dst * (1 - a), alpha = a + dstAlpha * (1 - a), the usual "over"
// for a picture that may itself be transparent (a render target).
PIXEL_INLINE uint32_t Over(uint32_t d, uint32_t rgb, uint32_t a) {
    const uint32_t keep = 255 - a;
    const uint32_t rb = (rgb & kLanes) * a + (d & kLanes) * keep;
    const uint32_t ga = (((rgb >> 8) & 0xFFu) | 0x00FF0000u) * a + ((d >> 8) & kLanes) * keep;
    return Div255Lanes(rb) | Div255Lanes(ga) << 8;
}

inline void BlendOver(uint8_t* dst, uint32_t rgb, uint32_t a) {
    Store(dst, Over(Load(dst), rgb, a));
}

// Puts `rgb` with opacity `a` (0 to 255) at `dst`.
inline void Put(uint8_t* dst, uint32_t rgb, uint32_t a) {
    if (a == 0) {
        return;
    }
    if (a == 255) {
        Store(dst, rgb | 0xFF000000u);
        return;
    }
    BlendOver(dst, rgb, a);
}

// A channel times a tint factor of up to 2 (510), clamped to full intensity. Div255 is exact
// for every product that stays at or below 255, and any larger one is clamped.
PIXEL_INLINE uint32_t MultiplyChannel(uint32_t channel, uint32_t factor) {
    const uint32_t v = Div255(channel * factor);
    return v < 255u ? v : 255u;
}

// The colour channels of `texel` multiplied by those of `tint` (factors up to 2, see QuadTint);
// the alpha byte is dropped.
PIXEL_INLINE uint32_t MultiplyRgb(uint32_t texel, const QuadTint& tint) {
    const uint32_t r = MultiplyChannel(texel & 0xFFu, tint.r);
    const uint32_t g = MultiplyChannel((texel >> 8) & 0xFFu, tint.g);
    const uint32_t b = MultiplyChannel((texel >> 16) & 0xFFu, tint.b);
    return r | g << 8 | b << 16;
}

// How texels are tinted before they are blended: not at all, only their opacity, or every
// channel. Chosen once per picture so that the loops carry no test for it.
enum class Tinting { None, AlphaOnly, Full };

// A straight texel, tinted by `tint`, blended over `d`.
template <Tinting T>
PIXEL_INLINE uint32_t OverStraight(uint32_t d, uint32_t texel, const QuadTint& tint) {
    uint32_t a = texel >> 24;
    if constexpr (T != Tinting::None) {
        a = Div255(a * tint.a);
    }
    if constexpr (T == Tinting::Full) {
        return Over(d, MultiplyRgb(texel, tint), a);
    } else {
        return Over(d, texel, a);
    }
}

// The premultiplied form of a straight pixel: colour times opacity.
PIXEL_INLINE uint32_t Premultiply(uint32_t s) {
    const uint32_t a = s >> 24;
    // The alpha lane is multiplied by 255 so that it comes out unchanged.
    const uint32_t rb = Div255Lanes((s & kLanes) * a);
    const uint32_t ga = Div255Lanes((((s >> 8) & 0xFFu) | 0x00FF0000u) * a);
    return rb | ga << 8;
}

// Blend fractions of smooth sampling run from 0 to kFractionOne.
inline constexpr uint32_t kFractionOne = 128;

// p and q mixed, `f` (0 to 128) of the way from p to q. A premultiplied colour stays one (no
// channel above its opacity), since each lane is blended alike and rounded down.
PIXEL_INLINE uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = kFractionOne - f;
    const uint32_t rb = (((p & kLanes) * g + (q & kLanes) * f) >> 7) & kLanes;
    const uint32_t ga = ((((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f) >> 7) & kLanes;
    return rb | ga << 8;
}

// A premultiplied pixel tinted by `tint`: its colour by the tint's colour, then everything by
// the tint's opacity. A colour factor above 1 may brighten a channel past its opacity: it is
// clamped there, which is the straight colour clamped to full intensity.
template <Tinting T>
PIXEL_INLINE uint32_t TintPremultiplied(uint32_t s, const QuadTint& tint) {
    const uint32_t ta = tint.a;
    if constexpr (T == Tinting::Full) {
        const uint32_t a = Div255((s >> 24) * ta);
        auto channel = [&](uint32_t c, uint32_t factor) {
            const uint32_t v = Div255(Div255(c * factor) * ta);
            return v < a ? v : a;
        };
        return channel(s & 0xFFu, tint.r) | channel((s >> 8) & 0xFFu, tint.g) << 8 |
               channel((s >> 16) & 0xFFu, tint.b) << 16 | a << 24;
    } else if constexpr (T == Tinting::AlphaOnly) {
        return Div255Lanes((s & kLanes) * ta) | Div255Lanes(((s >> 8) & kLanes) * ta) << 8;
    } else {
        (void)ta;
        return s;
    }
}

// "Over" for a premultiplied pixel: source + destination * (1 - source opacity).
PIXEL_INLINE uint32_t OverPremultiplied(uint32_t d, uint32_t s) {
    const uint32_t keep = 255 - (s >> 24);
    const uint32_t rb = (s & kLanes) + Div255Lanes((d & kLanes) * keep);
    const uint32_t ga = ((s >> 8) & kLanes) + Div255Lanes(((d >> 8) & kLanes) * keep);
    return rb | ga << 8;
}

}  // namespace platform::pixel
