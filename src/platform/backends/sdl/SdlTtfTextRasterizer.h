#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Text through SDL2_ttf, from TrueType font files: one for upright text and, optionally, one
// for italics (without it the upright font is slanted). Fonts are opened per pixel size on
// first use. Needs no window, so headless runs draw the same text as the window.
class SdlTtfTextRasterizer : public TextRasterizer {
public:
    // Null, with the reason in `problem`, when a font file cannot be opened. `italic` may be
    // empty.
    static std::unique_ptr<SdlTtfTextRasterizer> Open(const std::filesystem::path& regular,
                                                      const std::filesystem::path& italic,
                                                      std::string& problem);
    ~SdlTtfTextRasterizer() override;
    SdlTtfTextRasterizer(const SdlTtfTextRasterizer&) = delete;
    SdlTtfTextRasterizer& operator=(const SdlTtfTextRasterizer&) = delete;

    FontMetrics Metrics(const FontFace& face) override;
    int MeasureWidth(std::string_view text, const FontFace& face) override;
    CoverageMask Rasterize(std::string_view text, const FontFace& face) override;

    // Sizes are kept within these bounds.
    static constexpr int kSmallestPixelSize = 1;
    static constexpr int kLargestPixelSize = 512;

private:
    SdlTtfTextRasterizer(std::filesystem::path regular, std::filesystem::path italic);
    // The font for that face; null (logged once) when it cannot be opened.
    TTF_Font* FontFor(const FontFace& face);

    std::filesystem::path regular_;
    std::filesystem::path italic_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool reportedFailure_ = false;
};

}  // namespace platform
