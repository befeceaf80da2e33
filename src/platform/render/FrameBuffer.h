#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// One pixel as the renderer stores it: 8 bits a channel, in the byte order R, G, B, A, with
// straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(const Rgba8&, const Rgba8&) = default;
    // Components clamped to [0, 1] and rounded.
    static Rgba8 FromColor(const Color& color);
};

// The layouts pixel data crosses module borders in. There is one: every frame buffer, texture,
// capture and window upload uses it, so pixels are copied as they are, never converted.
enum class PixelFormat {
    // 4 bytes a pixel in the order R, G, B, A; rows from the top down, no padding between rows.
    Rgba8TopDown,
};

// The picture a frame is drawn into: `width` x `height` pixels in PixelFormat::Rgba8TopDown.
// Screen coordinates (origin bottom-left) and rows (from the top) are both offered, because
// the game measures from the bottom and windows and files count rows from the top.
class FrameBuffer {
public:
    static constexpr PixelFormat kFormat = PixelFormat::Rgba8TopDown;

    FrameBuffer() = default;
    FrameBuffer(int width, int height) { Resize(width, height); }

    // Gives the buffer that size; the pixels are transparent black after a change of size and
    // kept otherwise.
    void Resize(int width, int height);
    void Fill(Rgba8 colour);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bytes from one row to the next.
    int Stride() const { return width_ * 4; }
    uint8_t* Data() { return bytes_.data(); }
    const uint8_t* Data() const { return bytes_.data(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    // Moves the pixels out (the buffer is empty afterwards) and in, for exchanging them with a
    // texture without a copy. `bytes` must hold width * height * 4 values.
    std::vector<uint8_t> TakeBytes();
    void AdoptBytes(int width, int height, std::vector<uint8_t> bytes);

    // The pixel in column x of row `row`, rows counted from the top.
    Rgba8 AtRow(int x, int row) const;
    // The pixel at screen point (x, y), origin at the bottom-left corner.
    Rgba8 AtScreen(int x, int y) const { return AtRow(x, height_ - 1 - y); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace platform
