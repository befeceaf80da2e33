#include "platform/render/PixelRows.h"

#include <atomic>

#include "platform/base/Check.h"

namespace platform::pixel {

namespace baseline {
#include "platform/render/PixelRows.inc"
}  // namespace baseline

#if defined(__wasm__)
// The web build: the same loops in PixelRowsSimd128.cpp, compiled for WebAssembly's 128-bit
// vectors; this file is compiled without them, so that the baseline stays the portable one.
namespace simd128 {
const RowKernels& Kernels();
}  // namespace simd128

namespace {

VectorUnits Best() {
    return VectorUnits::Simd128;
}

const RowKernels& KernelsFor(VectorUnits units) {
    return units == VectorUnits::Simd128 ? simd128::Kernels() : baseline::kKernels;
}

bool IsAvailable(VectorUnits units) {
    return units != VectorUnits::Avx2;
}

}  // namespace
#else
// The same loops once more for machines with AVX2: the compiler turns them into 8-pixel steps.
// Nothing outside this namespace is compiled for it, so the program still starts on a machine
// without those units.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
#include "platform/render/PixelRows.inc"
}  // namespace avx2
#pragma GCC pop_options

namespace {

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

VectorUnits Best() {
    return HasAvx2() ? VectorUnits::Avx2 : VectorUnits::Baseline;
}

const RowKernels& KernelsFor(VectorUnits units) {
    return units == VectorUnits::Avx2 ? avx2::kKernels : baseline::kKernels;
}

bool IsAvailable(VectorUnits units) {
    return units == VectorUnits::Baseline || (units == VectorUnits::Avx2 && HasAvx2());
}

}  // namespace
#endif

namespace {
// Chosen once at start-up; tests may switch between frames.
std::atomic<VectorUnits> inUse{Best()};
}  // namespace

const RowKernels& ActiveRowKernels() {
    return KernelsFor(inUse.load(std::memory_order_relaxed));
}

std::vector<VectorUnits> AvailableVectorUnits() {
    std::vector<VectorUnits> units;
    for (VectorUnits u : {VectorUnits::Baseline, VectorUnits::Avx2, VectorUnits::Simd128}) {
        if (IsAvailable(u)) {
            units.push_back(u);
        }
    }
    return units;
}

void UseVectorUnits(VectorUnits units) {
    PLATFORM_CHECK(IsAvailable(units), "this machine has no such vector units");
    inUse.store(units, std::memory_order_relaxed);
}

VectorUnits VectorUnitsInUse() {
    return inUse.load(std::memory_order_relaxed);
}

const char* NameOf(VectorUnits units) {
    switch (units) {
        case VectorUnits::Avx2:
            return "avx2";
        case VectorUnits::Simd128:
            return "simd128";
        case VectorUnits::Baseline:
            break;
    }
    return "baseline";
}

}  // namespace platform::pixel
