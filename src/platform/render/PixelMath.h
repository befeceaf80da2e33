#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"

// Pixel arithmetic of the rasterizer. A pixel is handled as one 32-bit word whose bytes are
// R, G, B, A in memory (so R is the low byte on the little-endian machines we build for).
namespace platform::pixel {

static_assert(std::endian::native == std::endian::little,
              "the rasterizer reads RGBA bytes as little-endian words");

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
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The same on the two 16-bit lanes of a word at once.
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Blends the colour `rgb` (its alpha byte is ignored) with opacity `a` (1 to 254) over the
// pixel at `dst`: colour = src * a + dst * (1 - a), alpha = a + dstAlpha * (1 - a), the usual
// "over" for a picture that may itself be transparent (a render target).
inline void BlendOver(uint8_t* dst, uint32_t rgb, uint32_t a) {
    const uint32_t d = Load(dst);
    const uint32_t s = rgb | 0xFF000000u;
    const uint32_t ia = 255 - a;
    const uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia;
    const uint32_t ga = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia;
    Store(dst, Div255Lanes(rb) | (Div255Lanes(ga) << 8));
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
inline uint32_t MultiplyChannel(uint32_t channel, uint32_t factor) {
    const uint32_t v = Div255(channel * factor);
    return v < 255u ? v : 255u;
}

// The colour channels of `texel` multiplied by those of `tint` (factors up to 2, see QuadTint);
// the alpha byte is dropped.
inline uint32_t MultiplyRgb(uint32_t texel, const QuadTint& tint) {
    const uint32_t r = MultiplyChannel(texel & 0xFFu, tint.r);
    const uint32_t g = MultiplyChannel((texel >> 8) & 0xFFu, tint.g);
    const uint32_t b = MultiplyChannel((texel >> 16) & 0xFFu, tint.b);
    return r | g << 8 | b << 16;
}

}  // namespace platform::pixel
