#include "platform/render/PixelRows.h"

#include <atomic>

#include "platform/base/Check.h"

namespace platform::pixel {

namespace baseline {
#include "platform/render/PixelRows.inc"
}  // namespace baseline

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

// Chosen once at start-up; tests may switch between frames.
std::atomic<VectorUnits> inUse{Best()};

}  // namespace

const RowKernels& ActiveRowKernels() {
    return KernelsFor(inUse.load(std::memory_order_relaxed));
}

std::vector<VectorUnits> AvailableVectorUnits() {
    std::vector<VectorUnits> units{VectorUnits::Baseline};
    if (HasAvx2()) {
        units.push_back(VectorUnits::Avx2);
    }
    return units;
}

void UseVectorUnits(VectorUnits units) {
    PLATFORM_CHECK(units == VectorUnits::Baseline || HasAvx2(),
                   "this machine has no AVX2 vector units");
    inUse.store(units, std::memory_order_relaxed);
}

VectorUnits VectorUnitsInUse() {
    return inUse.load(std::memory_order_relaxed);
}

const char* NameOf(VectorUnits units) {
    return units == VectorUnits::Avx2 ? "avx2" : "baseline";
}

}  // namespace platform::pixel
