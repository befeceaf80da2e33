#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Asset.h"

namespace platform {

// A picture in memory: RGBA, 8 bits a channel, rows from the top down.
class Texture : public Asset {
public:
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Replaces the pixels; `rgba` holds width * height * 4 bytes, rows top-down.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba) {
        PLATFORM_CHECK(width >= 0 && height >= 0 && rgba.size() == size_t(width) * height * 4,
                       "texture pixels must be width * height RGBA values");
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
        decode_ = nullptr;
        ++version_;
    }
    // A picture whose pixels are made the first time they are read (a file decoded on first
    // draw, so that loading a scene keeps memory low): the size holds at once, `decode` runs at
    // the first GetPixels and must give width * height * 4 bytes (anything else leaves the
    // picture transparent). SetPixels before then drops `decode`.
    using PixelDecoder = std::function<std::vector<uint8_t>()>;
    void SetPixelsOnFirstUse(int width, int height, PixelDecoder decode) {
        PLATFORM_CHECK(width >= 0 && height >= 0, "a texture's size cannot be negative");
        width_ = width;
        height_ = height;
        pixels_.clear();
        pixels_.shrink_to_fit();
        decode_ = std::move(decode);
        ++version_;
    }
    // False while the pixels of SetPixelsOnFirstUse are still to be made.
    bool HasPixelsInMemory() const { return !decode_; }
    // Decodes pending pixels first (see SetPixelsOnFirstUse).
    const std::vector<uint8_t>& GetPixels() const {
        if (decode_) {
            DecodeNow();
        }
        return pixels_;
    }
    // Grows on every change, so renderers can tell when to upload again.
    uint64_t GetVersion() const { return version_; }

    static void Reflect(ClassBuilder<Texture>& c) { c.Name("Texture").Base<Asset>(); }

private:
    // Reading pixels stays a const operation for callers; making them on first read is this
    // class's own business.
    void DecodeNow() const {
        PixelDecoder decode = std::move(decode_);
        decode_ = nullptr;
        pixels_ = decode();
        if (pixels_.size() != size_t(width_) * height_ * 4) {
            pixels_.assign(size_t(width_) * height_ * 4, 0);
        }
    }

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable PixelDecoder decode_;
    uint64_t version_ = 0;
};

}  // namespace platform
