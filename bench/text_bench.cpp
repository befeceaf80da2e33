#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/freetype/FreeTypeTextRasterizer.h"

// Text as the interface asks for it: the pixels of one label, the width of a word, and a first
// label at a size not drawn before (the font is opened at that size).
namespace {

using namespace platform;
using Fonts = FreeTypeTextRasterizer;

std::filesystem::path FontFile(const char* name) {
    return std::filesystem::path(DRESSUP_SOURCE_DIR) / "content" / "Resources" / "Fonts" / name;
}

std::unique_ptr<Fonts> OpenFonts() {
    std::string problem;
    return Fonts::Open(FontFile("DejaVuSans.ttf"), FontFile("DejaVuSans-Oblique.ttf"), problem);
}

// A label of the dress-up screen at 40 pixels, drawn again each iteration (as a changing
// counter is); the glyphs are already known.
void BM_RasterizeLabel(benchmark::State& state) {
    std::unique_ptr<Fonts> fonts = OpenFonts();
    const FontFace face{40, state.range(0) != 0};
    fonts->Rasterize("Choose your outfit: 12 items", face);
    for (auto _ : state) {
        CoverageMask mask = fonts->Rasterize("Choose your outfit: 12 items", face);
        benchmark::DoNotOptimize(mask.coverage.data());
    }
}
BENCHMARK(BM_RasterizeLabel)->ArgName("italic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The width of one word, as line filling asks for it.
void BM_MeasureWord(benchmark::State& state) {
    std::unique_ptr<Fonts> fonts = OpenFonts();
    const FontFace face{40, false};
    fonts->MeasureWidth("outfit", face);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts->MeasureWidth("outfit", face));
    }
}
BENCHMARK(BM_MeasureWord)->Unit(benchmark::kMicrosecond);

// Opening the fonts and drawing a first label: what the first frame with text pays.
void BM_FirstLabel(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Fonts> fonts = OpenFonts();
        CoverageMask mask = fonts->Rasterize("Choose your outfit", FontFace{40, false});
        benchmark::DoNotOptimize(mask.coverage.data());
    }
}
BENCHMARK(BM_FirstLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
