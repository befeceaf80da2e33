// The rasterizer's row loops for WebAssembly's 128-bit vectors: the web build compiles this
// file, and only this one of the renderer's, with -msimd128 (PixelRows.cpp picks it).
#include "platform/render/PixelRows.h"

namespace platform::pixel::simd128 {

#include "platform/render/PixelRows.inc"

const RowKernels& Kernels() {
    return kKernels;
}

}  // namespace platform::pixel::simd128
