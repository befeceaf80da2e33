// The window's picture of the frame: scaled areas, redrawn a part at a time, come out as a
// whole redraw does.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FrameScaler.h"

namespace platform {
namespace {

// A frame whose every pixel differs: red counts columns, green rows.
FrameBuffer Gradient(int width, int height) {
    FrameBuffer frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = frame.Data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            // The bytes wrap past 255 (column 37 gives 259, stored as 3), but 7 and 5 share no
            // factor with 256, so up to 256 columns or rows still get values of their own.
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 5);
            p[2] = 40;
            p[3] = 255;
        }
    }
    return frame;
}

// Holds the picture's bytes and a view that points into them. A copy gets its own bytes but keeps
// the pointer to the source's, so the pointer has to be set again after copying.
struct Picture {
    std::vector<uint8_t> bytes;
    ScaledPicture view;

    Picture(int width, int height, glm::vec2 origin, glm::vec2 size)
        : bytes(size_t(width) * size_t(height) * 4, 0) {
        view = {bytes.data(), width, height, origin, size};
    }
    const uint8_t* At(int x, int y) const {
        return &bytes[(size_t(y) * size_t(view.width) + size_t(x)) * 4];
    }
};

TEST(FrameScaler, AtHalfSizeEachPixelIsTheMeanOfFour) {
    const FrameBuffer frame = Gradient(8, 8);
    Picture picture(4, 4, {0, 0}, {4, 4});
    const PixelBounds done = ScaleArea(frame, {0, 0, 8, 8}, picture.view);
    // The returned bounds are in picture pixels, not frame pixels.
    EXPECT_EQ(done, (PixelBounds{0, 0, 4, 4}));
    // Picture pixel (1, 2) covers frame columns 2..3 and rows 4..5.
    EXPECT_EQ(picture.At(1, 2)[0], (2 * 7 + 3 * 7 + 1) / 2);
    // Rows 4 and 5 hold green 20 and 25; their mean of 22.5 is expected as 23, a half rounding up.
    EXPECT_EQ(picture.At(1, 2)[1], (4 * 5 + 5 * 5 + 1) / 2);
    EXPECT_EQ(picture.At(1, 2)[2], 40);
    EXPECT_EQ(picture.At(1, 2)[3], 255);
}

TEST(FrameScaler, ChangedAreasRedrawTheirPartAsAWholeRedrawDoes) {
    struct Case {
        const char* name;
        glm::ivec2 pictureSize;
        glm::vec2 origin;
        glm::vec2 size;
    };
    // The scales are 1/2, 1/2 between bars 13 columns wide, 3/2, and about 0.52 with the left edge
    // in the middle of a pixel.
    const Case cases[] = {{"Half", {54, 96}, {0, 0}, {54, 96}},
                          {"Barred", {80, 96}, {13, 0}, {54, 96}},
                          {"Enlarged", {162, 288}, {0, 0}, {162, 288}},
                          {"Uneven", {70, 100}, {4.5f, 0}, {56.25f, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame = Gradient(108, 192);
        Picture whole(c.pictureSize.x, c.pictureSize.y, c.origin, c.size);
        Picture parts = whole;
        // Without this, both views would write into the bytes of `whole`, and `parts.bytes` would
        // stay all zero.
        parts.view.rgba = parts.bytes.data();
        ScaleArea(frame, {0, 0, 108, 192}, parts.view);
        // A change in two small areas, drawn into the frame, then redrawn only there.
        const PixelBounds changed[] = {{10, 20, 17, 29}, {60, 150, 108, 192}};
        for (const PixelBounds& area : changed) {
            for (int y = area.y0; y < area.y1; ++y) {
                for (int x = area.x0; x < area.x1; ++x) {
                    frame.Data()[(size_t(y) * 108 + size_t(x)) * 4 + 2] = 200;
                }
            }
            const PixelBounds done = ScaleArea(frame, area, parts.view);
            EXPECT_FALSE(done.IsEmpty());
        }
        // `whole` is drawn just once, from the frame with both changes in it. The comparison takes
        // in the bars too.
        ScaleArea(frame, {0, 0, 108, 192}, whole.view);
        EXPECT_EQ(parts.bytes, whole.bytes);
    }
}

TEST(FrameScaler, AnAreaOutsideTheFrameOrAPictureOfNoSizeRedrawsNothing) {
    const FrameBuffer frame = Gradient(8, 8);
    Picture picture(4, 4, {0, 0}, {4, 4});
    // Column 8 is the first one past a frame 8 wide.
    EXPECT_TRUE(ScaleArea(frame, {8, 0, 12, 8}, picture.view).IsEmpty());
    Picture empty(4, 4, {0, 0}, {0, 0});
    EXPECT_TRUE(ScaleArea(frame, {0, 0, 8, 8}, empty.view).IsEmpty());
}

}  // namespace
}  // namespace platform
