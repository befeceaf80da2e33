#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top down
};

// Decodes a PNG file's bytes into 8-bit RGBA (palette, grey and 16-bit images are converted,
// transparency chunks applied). Pictures larger than kMaximumPngSide on a side are refused.
// Returns false and says why in `problem`.
bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& problem);

inline constexpr int kMaximumPngSide = 4096;

}  // namespace platform
