/*
 * Measures and draws text with SDL_ttf. Open starts the library and tries the given font files.
 * After that, metrics, widths and masks all get their font from FontFor, which opens each
 * combination of size and slant on first use and keeps it until the destructor. Without a usable
 * font the results are zero or empty, so callers need no separate error path.
 */
#include "platform/backends/sdl/SdlTtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Log.h"

namespace platform {

SdlTtfTextRasterizer::SdlTtfTextRasterizer(std::filesystem::path regular,
                                           std::filesystem::path italic)
    : regular_(std::move(regular)), italic_(std::move(italic)) {}

std::unique_ptr<SdlTtfTextRasterizer> SdlTtfTextRasterizer::Open(
    const std::filesystem::path& regular, const std::filesystem::path& italic,
    std::string& problem) {
    // TTF_Init counts its calls; each rasterizer balances its own with TTF_Quit.
    if (TTF_Init() != 0) {
        problem = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    // From here the object owns the TTF_Init call, so the failing return below balances it through
    // the destructor.
    std::unique_ptr<SdlTtfTextRasterizer> fonts(new SdlTtfTextRasterizer(regular, italic));
    for (const std::filesystem::path& file : {regular, italic}) {
        if (file.empty()) {
            // An empty italic path is allowed: FontFor then slants the regular font.
            continue;
        }
        TTF_Font* probe = TTF_OpenFont(file.c_str(), 14);
        if (probe == nullptr) {
            problem = "cannot open the font " + file.string() + ": " + TTF_GetError();
            return nullptr;
        }
        TTF_CloseFont(probe);
    }
    return fonts;
}

SdlTtfTextRasterizer::~SdlTtfTextRasterizer() {
    for (auto& [face, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
}

TTF_Font* SdlTtfTextRasterizer::FontFor(const FontFace& face) {
    // Clamping before the key is made lets all sizes beyond a limit share one cached font.
    const int size = std::clamp(face.pixelSize, kSmallestPixelSize, kLargestPixelSize);
    const auto key = std::make_pair(size, face.italic);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    const bool ownItalicFile = face.italic && !italic_.empty();
    const std::filesystem::path& file = ownItalicFile ? italic_ : regular_;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font == nullptr) {
        if (!reportedFailure_) {
            Log::ErrorF("Cannot open the font {} at {} pixels: {}; such text is not drawn",
                        file.string(), size, TTF_GetError());
            reportedFailure_ = true;
        }
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (face.italic && !ownItalicFile) {
            TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        }
    }
    // A null font is stored too, so a file that fails is not opened again for every piece of text.
    fonts_.emplace(key, font);
    return font;
}

FontMetrics SdlTtfTextRasterizer::Metrics(const FontFace& face) {
    TTF_Font* font = FontFor(face);
    if (font == nullptr) {
        return {};
    }
    // SDL_ttf gives the descent as a negative number below the baseline; -4 becomes 4 here.
    return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int SdlTtfTextRasterizer::MeasureWidth(std::string_view text, const FontFace& face) {
    TTF_Font* font = FontFor(face);
    if (font == nullptr || text.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    // A string_view need not end in a zero byte, which the C call relies on.
    const std::string zeroTerminated(text);
    if (TTF_SizeUTF8(font, zeroTerminated.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

CoverageMask SdlTtfTextRasterizer::Rasterize(std::string_view text, const FontFace& face) {
    TTF_Font* font = FontFor(face);
    if (font == nullptr || text.empty()) {
        return {};
    }
    const std::string zeroTerminated(text);
    // The colour is opaque so that alpha is the full coverage; only alpha is read below.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, zeroTerminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return {};
    }
    // Blended text comes as 32-bit pixels whose alpha is the ink's coverage; read it through
    // the surface's own format rather than assume a byte order.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) {
        return {};
    }
    CoverageMask mask;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.coverage.resize(size_t(mask.width) * mask.height);
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.height; ++y) {
        // Rows are stepped by pitch, since a surface row may be longer than width * 4 bytes; the
        // mask's rows are packed without gaps.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
        for (int x = 0; x < mask.width; ++x) {
            // RGBA32 puts red, green, blue and alpha in that order in memory on any machine, so
            // the alpha of pixel 2 is byte 2 * 4 + 3 = 11 of its row.
            mask.coverage[size_t(y) * mask.width + x] = row[size_t(x) * 4 + 3];
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return mask;
}

}  // namespace platform
