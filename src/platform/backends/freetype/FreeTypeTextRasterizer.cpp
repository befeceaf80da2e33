#include "platform/backends/freetype/FreeTypeTextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/backends/freetype/Utf8Decoder.h"
#include "platform/base/Log.h"

namespace platform {

struct FreeTypeTextRasterizer::Glyph {
    FT_Pos advance = 0;  // 26.6 pixels, unhinted, so that a line's spacing keeps its fractions
    int left = 0;        // the bitmap's first column, from the glyph's origin
    int top = 0;         // the bitmap's first row, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // width * rows values
};

struct FreeTypeTextRasterizer::Font {
    explicit Font(FT_Face opened) : face(opened) {}
    ~Font() { FT_Done_Face(face); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FT_Face face;
    FontMetrics metrics;
    int lineRows = 0;  // a line's mask is at least this tall: the font's ascender to descender
    bool kerning = false;
    std::unordered_map<FT_UInt, Glyph> glyphs;
};

namespace {

// The slope of slanted upright text, x += 0.2126 y (12 degrees), in 16.16: the one FreeType's
// own oblique style uses.
constexpr FT_Fixed kSlant = 0x0366A;

// Light hinting fits glyphs to the pixel grid vertically only, keeping their shapes and widths.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// 26.6 fixed point to whole pixels.
int FloorPixels(FT_Pos value) {
    return int(value >> 6);
}
int CeilPixels(FT_Pos value) {
    return int((value + 63) >> 6);
}

// FreeType's own words for its error codes, from its error list (the library is built without
// the function that would give them).
std::string Describe(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(name, value, text) \
    case value:                        \
        return text;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(error);
}

// The metrics of a font opened at a size, as a line is laid out with them.
void ReadMetrics(FT_Face face, FontMetrics& metrics, int& lineRows) {
    if (FT_IS_SCALABLE(face)) {
        const FT_Fixed scale = face->size->metrics.y_scale;
        metrics.ascent = CeilPixels(FT_MulFix(face->ascender, scale));
        metrics.descent = -CeilPixels(FT_MulFix(face->descender, scale));
        metrics.lineHeight = CeilPixels(FT_MulFix(face->height, scale));
        lineRows = CeilPixels(FT_MulFix(face->ascender - face->descender, scale));
    } else {
        metrics.ascent = CeilPixels(face->size->metrics.ascender);
        metrics.descent = -CeilPixels(face->size->metrics.descender);
        metrics.lineHeight = CeilPixels(face->size->metrics.height);
        lineRows = metrics.lineHeight;
    }
}

// A font without outlines comes in fixed sizes: the one nearest `size`.
FT_Error SelectNearestStrike(FT_Face face, int size) {
    if (face->num_fixed_sizes <= 0) {
        return FT_Err_Invalid_Pixel_Size;
    }
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs(face->available_sizes[i].height - size) <
            std::abs(face->available_sizes[best].height - size)) {
            best = i;
        }
    }
    return FT_Select_Size(face, best);
}

// Copies a rendered bitmap as 8-bit coverage, whatever its pixel format and row order.
void CopyCoverage(FT_Library library, const FT_Bitmap& rendered, std::vector<uint8_t>& out) {
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* source = &rendered;
    if (rendered.pixel_mode != FT_PIXEL_MODE_GRAY &&
        FT_Bitmap_Convert(library, &rendered, &converted, 1) == 0) {
        source = &converted;
    }
    const int width = int(source->width);
    const int rows = int(source->rows);
    out.assign(size_t(width) * rows, 0);
    if (source->pixel_mode == FT_PIXEL_MODE_GRAY && source->buffer != nullptr) {
        const int levels = std::max(1, int(source->num_grays) - 1);
        const int pitch = std::abs(source->pitch);
        for (int y = 0; y < rows; ++y) {
            // A negative pitch means the rows are stored from the bottom up.
            const int stored = source->pitch >= 0 ? y : rows - 1 - y;
            const uint8_t* row = source->buffer + size_t(stored) * pitch;
            for (int x = 0; x < width; ++x) {
                out[size_t(y) * width + x] = uint8_t(std::min(255, row[x] * 255 / levels));
            }
        }
    }
    FT_Bitmap_Done(library, &converted);
}

}  // namespace

FreeTypeTextRasterizer::FreeTypeTextRasterizer(FT_Library library, std::filesystem::path regular,
                                               std::filesystem::path italic)
    : library_(library), regular_(std::move(regular)), italic_(std::move(italic)) {}

std::unique_ptr<FreeTypeTextRasterizer> FreeTypeTextRasterizer::Open(
    const std::filesystem::path& regular, const std::filesystem::path& italic,
    std::string& problem) {
    FT_Library library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&library); error != 0) {
        problem = "cannot start the font library: " + Describe(error);
        return nullptr;
    }
    std::unique_ptr<FreeTypeTextRasterizer> fonts(
        new FreeTypeTextRasterizer(library, regular, italic));
    for (const std::filesystem::path& file : {regular, italic}) {
        if (file.empty()) {
            continue;
        }
        FT_Face probe = nullptr;
        if (const FT_Error error = FT_New_Face(library, file.c_str(), 0, &probe); error != 0) {
            problem = "cannot open the font " + file.string() + ": " + Describe(error);
            return nullptr;
        }
        FT_Done_Face(probe);
    }
    return fonts;
}

FreeTypeTextRasterizer::~FreeTypeTextRasterizer() {
    fonts_.clear();  // the faces go before the library that holds them
    FT_Done_FreeType(library_);
}

FreeTypeTextRasterizer::Font* FreeTypeTextRasterizer::FontFor(const FontFace& face) {
    const int size = std::clamp(face.pixelSize, kSmallestPixelSize, kLargestPixelSize);
    const auto key = std::make_pair(size, face.italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    const bool ownItalicFile = face.italic && !italic_.empty();
    const std::filesystem::path& file = ownItalicFile ? italic_ : regular_;
    FT_Face opened = nullptr;
    FT_Error error = FT_New_Face(library_, file.c_str(), 0, &opened);
    std::unique_ptr<Font> font;
    if (error == 0) {
        font = std::make_unique<Font>(opened);
        error = FT_IS_SCALABLE(opened) ? FT_Set_Pixel_Sizes(opened, 0, FT_UInt(size))
                                       : SelectNearestStrike(opened, size);
    }
    if (error != 0) {
        if (!reportedFailure_) {
            Log::ErrorF("Cannot open the font {} at {} pixels: {}; such text is not drawn",
                        file.string(), size, Describe(error));
            reportedFailure_ = true;
        }
        font.reset();
    } else {
        if (face.italic && !ownItalicFile) {
            FT_Matrix slant{0x10000, kSlant, 0, 0x10000};
            FT_Set_Transform(opened, &slant, nullptr);
        }
        ReadMetrics(opened, font->metrics, font->lineRows);
        font->kerning = FT_HAS_KERNING(opened);
    }
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

const FreeTypeTextRasterizer::Glyph& FreeTypeTextRasterizer::GlyphOf(Font& font, unsigned index) {
    auto [it, added] = font.glyphs.try_emplace(index);
    Glyph& glyph = it->second;
    if (!added) {
        return glyph;
    }
    // A glyph that cannot be loaded or rendered stays empty: it takes no room and draws nothing.
    if (FT_Load_Glyph(font.face, index, kLoadFlags) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = font.face->glyph;
    glyph.advance =
        FT_IS_SCALABLE(font.face) ? (slot->linearHoriAdvance + 512) >> 10 : slot->advance.x;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    CopyCoverage(library_, slot->bitmap, glyph.coverage);
    if (!glyph.coverage.empty()) {
        glyph.width = int(slot->bitmap.width);
        glyph.rows = int(slot->bitmap.rows);
    }
    return glyph;
}

FreeTypeTextRasterizer::LaidOutLine FreeTypeTextRasterizer::LayOut(Font& font,
                                                                   std::string_view text) {
    placed_.clear();
    LaidOutLine line;
    line.bottom = font.lineRows;
    const FT_Pos widest = FT_Pos(kWidestLine) << 6;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (size_t pos = 0; pos < text.size() && pen < widest;) {
        const FT_UInt index = FT_Get_Char_Index(font.face, NextCodePoint(text, pos));
        FT_Vector kerning{0, 0};
        if (font.kerning && previous != 0 && index != 0 &&
            FT_Get_Kerning(font.face, previous, index, FT_KERNING_UNFITTED, &kerning) == 0) {
            pen += kerning.x;
        }
        const Glyph& glyph = GlyphOf(font, index);
        if (glyph.width > 0) {
            const PlacedGlyph placed{&glyph, FloorPixels(pen) + glyph.left,
                                     font.metrics.ascent - glyph.top};
            line.left = std::min(line.left, placed.x);
            line.right = std::max(line.right, placed.x + glyph.width);
            line.bottom = std::max(line.bottom, placed.y + glyph.rows);
            placed_.push_back(placed);
        }
        pen += glyph.advance;
        previous = index;
    }
    line.right = std::min(std::max(line.right, FloorPixels(std::min(pen, widest))), kWidestLine);
    line.left = std::max(line.left, -kWidestLine);
    return line;
}

FontMetrics FreeTypeTextRasterizer::Metrics(const FontFace& face) {
    Font* font = FontFor(face);
    return font == nullptr ? FontMetrics{} : font->metrics;
}

int FreeTypeTextRasterizer::MeasureWidth(std::string_view text, const FontFace& face) {
    Font* font = FontFor(face);
    if (font == nullptr || text.empty()) {
        return 0;
    }
    const LaidOutLine line = LayOut(*font, text);
    return line.right - line.left;
}

CoverageMask FreeTypeTextRasterizer::Rasterize(std::string_view text, const FontFace& face) {
    Font* font = FontFor(face);
    if (font == nullptr || text.empty()) {
        return {};
    }
    const LaidOutLine line = LayOut(*font, text);
    CoverageMask mask;
    mask.width = line.right - line.left;
    mask.height = line.bottom;
    if (mask.width <= 0 || mask.height <= 0) {
        return {};
    }
    mask.coverage.assign(size_t(mask.width) * mask.height, 0);
    for (const PlacedGlyph& placed : placed_) {
        const Glyph& glyph = *placed.glyph;
        const int x0 = placed.x - line.left;
        // Ink above the top of the line is cut, so that the baseline stays `ascent` rows down.
        const int firstRow = std::max(0, -placed.y);
        const int firstColumn = std::max(0, -x0);
        const int lastColumn = std::min(glyph.width, mask.width - x0);
        for (int row = firstRow; row < glyph.rows; ++row) {
            const size_t from = size_t(row) * glyph.width;
            const size_t to = size_t(placed.y + row) * mask.width;
            for (int column = firstColumn; column < lastColumn; ++column) {
                // Overlapping glyphs (kerned pairs, slanted text) keep the stronger ink.
                uint8_t& ink = mask.coverage[to + size_t(x0 + column)];
                ink = std::max(ink, glyph.coverage[from + size_t(column)]);
            }
        }
    }
    return mask;
}

}  // namespace platform
