#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/PixelMath.h"

// The rasterizer's inner loops: whole rows of pixels at a time, written so that the compiler
// vectorises them. They are built once for every machine and once more for the wider vector
// units of newer ones, and the best the machine has is picked when the program starts. All
// arithmetic is on integers, so every build gives the same bytes.
//
// Pixels are 32-bit words of R, G, B, A bytes (PixelMath.h). "Straight" pixels carry colour
// and opacity apart; "premultiplied" ones carry colour times opacity.
namespace platform::pixel {

// Each blend comes in the three Tinting forms, indexed by int(Tinting).
struct RowKernels {
    // out[i] = row[index[i]].
    void (*gather)(const uint32_t* row, const int32_t* index, int n, uint32_t* out);
    // out[i] = the premultiplied form of the straight pixel in[i].
    void (*premultiply)(const uint32_t* in, int n, uint32_t* out);
    // out[i] = premultiplied row[left[i]] mixed fraction[i] / 128 of the way to row[right[i]].
    void (*mixColumns)(const uint32_t* row, const int32_t* left, const int32_t* right,
                       const uint32_t* fraction, int n, uint32_t* out);
    // out[i] = upper[i] mixed fraction / 128 of the way to lower[i] (premultiplied).
    void (*mixRows)(const uint32_t* upper, const uint32_t* lower, uint32_t fraction, int n,
                    uint32_t* out);
    // Blends the straight pixels `in`, tinted by `tint`, over `dst`.
    void (*putStraight[3])(uint32_t* dst, const uint32_t* in, int n, const QuadTint& tint);
    // Blends the premultiplied pixels `in`, tinted, over `dst`.
    void (*putPremultiplied[3])(uint32_t* dst, const uint32_t* in, int n, const QuadTint& tint);
    // Blends upper[i] mixed fraction / 128 of the way to lower[i] (premultiplied), tinted, over
    // `dst`.
    void (*mixRowsAndPut[3])(uint32_t* dst, const uint32_t* upper, const uint32_t* lower,
                             uint32_t fraction, int n, const QuadTint& tint);
};

enum class VectorUnits {
    Baseline,  // what every x86-64 machine has (SSE2); in the web build, no vectors at all
    Avx2,
    Simd128,  // WebAssembly's 128-bit vectors (the web build only)
};

// The kernels in use: those for the best vector units of this machine unless UseVectorUnits
// chose others.
const RowKernels& ActiveRowKernels();
// The vector units this machine can run, Baseline first.
std::vector<VectorUnits> AvailableVectorUnits();
// Makes the rasterizer use the kernels for `units` (which must be available): for tests that
// compare the builds, and benchmarks. Not to be called while a frame is drawn.
void UseVectorUnits(VectorUnits units);
VectorUnits VectorUnitsInUse();
const char* NameOf(VectorUnits units);

}  // namespace platform::pixel
