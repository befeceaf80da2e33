#pragma once

#include <cstdint>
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
        ++version_;
    }
    const std::vector<uint8_t>& GetPixels() const { return pixels_; }
    // Grows on every change, so renderers can tell when to upload again.
    uint64_t GetVersion() const { return version_; }

    static void Reflect(ClassBuilder<Texture>& c) { c.Name("Texture").Base<Asset>(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

}  // namespace platform
