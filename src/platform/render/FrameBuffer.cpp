/*
 * Holds a picture's pixels and keeps its dimensions and storage in step. Resize, TakeBytes and
 * AdoptBytes change both together, so that bytes_ has width * height * 4 values; Fill and AtRow
 * compute their offsets from that. Colours are converted to bytes separately, channel by channel.
 */
#include "platform/render/FrameBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Check.h"

namespace platform {

namespace {
// The first test is negated because NaN fails every comparison and so lands in the zero branch. In
// between, values round to nearest: 0.5 gives 127.5 and becomes 128.
uint8_t ToByte(float value) {
    if (!(value > 0.0f)) {
        return 0;  // also NaN
    }
    return value >= 1.0f ? 255 : uint8_t(std::lround(value * 255.0f));
}
}  // namespace

Rgba8 Rgba8::FromColor(const Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

void FrameBuffer::Resize(int width, int height) {
    PLATFORM_CHECK(width >= 0 && height >= 0, "a frame buffer's size cannot be negative");
    if (width == width_ && height == height_ && bytes_.size() == size_t(width) * height * 4) {
        return;
    }
    width_ = width;
    height_ = height;
    // Assigning clears every byte; a plain vector resize would keep old pixels, misplaced under
    // the new width. Widening to size_t first keeps the product out of int arithmetic.
    bytes_.assign(size_t(width) * height * 4, 0);
}

void FrameBuffer::Fill(Rgba8 colour) {
    const size_t count = size_t(width_) * height_;
    // An empty buffer has no first pixel to seed, so the copy below would write out of bounds.
    if (count == 0) {
        return;
    }
    std::memcpy(bytes_.data(), &colour, 4);
    // Doubling copies: a few memcpy calls instead of a loop over every pixel.
    size_t filled = 1;
    // For 10 pixels, filled runs 1, 2, 4, 8, 10, the minimum trimming the last copy. As n never
    // exceeds filled, source and destination do not overlap, which memcpy requires.
    while (filled < count) {
        const size_t n = std::min(filled, count - filled);
        std::memcpy(bytes_.data() + filled * 4, bytes_.data(), n * 4);
        filled += n;
    }
}

std::vector<uint8_t> FrameBuffer::TakeBytes() {
    std::vector<uint8_t> out = std::move(bytes_);
    bytes_.clear();
    // With the old size left in place, AtRow would accept coordinates of pixels that are gone.
    width_ = 0;
    height_ = 0;
    return out;
}

void FrameBuffer::AdoptBytes(int width, int height, std::vector<uint8_t> bytes) {
    PLATFORM_CHECK(width >= 0 && height >= 0 && bytes.size() == size_t(width) * height * 4,
                   "frame buffer pixels must be width * height RGBA values");
    width_ = width;
    height_ = height;
    bytes_ = std::move(bytes);
}

Rgba8 FrameBuffer::AtRow(int x, int row) const {
    PLATFORM_CHECK(x >= 0 && x < width_ && row >= 0 && row < height_,
                   "a pixel outside the frame buffer");
    // Column 3 of row 2 in a buffer 10 wide starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = bytes_.data() + (size_t(row) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform
