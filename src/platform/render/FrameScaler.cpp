/*
 * Scales part of a frame bilinearly into a picture. ShownArea maps the area forwards to the
 * picture pixels it can affect, and ScaleArea walks those pixels, using TapAt to map each one back
 * to the two columns and two rows it blends. Column taps are worked out once per call and row taps
 * once per row, so the inner loop needs only integer arithmetic.
 */
#include "platform/render/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// Where one picture column (or row) samples the frame: between texel `first` and the next,
// `weight` / 256 of the way.
struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;
};

Tap TapAt(int pictureIndex, float origin, float scale, int frameLength) {
    // Pixel centres lie at half positions in both spaces. With origin 0 and scale 0.5, picture
    // pixel 1 gives 1.5 / 0.5 - 0.5 = 2.5, halfway between texels 2 and 3, so the weight is 128.
    // Clamping repeats the edge texel beyond the frame's ends.
    const float at = (float(pictureIndex) + 0.5f - origin) / scale - 0.5f;
    const float clamped = std::clamp(at, 0.0f, float(frameLength - 1));
    Tap tap;
    tap.first = int(std::floor(clamped));
    tap.second = std::min(tap.first + 1, frameLength - 1);
    tap.weight = uint32_t(std::lround((clamped - float(tap.first)) * 256.0f));
    // A fraction close to 1, such as 0.999, rounds up to 256. It is rewritten as the next texel
    // with weight 0, which keeps weights within 0 to 255.
    if (tap.weight == 256) {
        tap = {tap.second, tap.second, 0};
    }
    return tap;
}

}  // namespace

PixelBounds ShownArea(const ScaledPicture& picture, glm::ivec2 frameSize, const PixelBounds& area) {
    // Written as a negated test so that a NaN size is turned away too.
    if (frameSize.x <= 0 || frameSize.y <= 0 || !(picture.size.x > 0.0f) ||
        !(picture.size.y > 0.0f)) {
        return {};
    }
    const PixelBounds inFrame = area.Intersect({0, 0, frameSize.x, frameSize.y});
    if (inFrame.IsEmpty()) {
        return {};
    }
    const float sx = picture.size.x / float(frameSize.x);
    // For a frame 100 wide shown 50 wide from x = 10, the area 20 to 40 covers 20 to 30, widened
    // to 19 to 31.
    const float sy = picture.size.y / float(frameSize.y);
    // One picture pixel more on each side: its sample point may fall in the area's edge texels.
    const PixelBounds shown{int(std::floor(picture.origin.x + float(inFrame.x0) * sx)) - 1,
                            int(std::floor(picture.origin.y + float(inFrame.y0) * sy)) - 1,
                            int(std::ceil(picture.origin.x + float(inFrame.x1) * sx)) + 1,
                            int(std::ceil(picture.origin.y + float(inFrame.y1) * sy)) + 1};
    // Keeps the extra pixels from spilling into the bars around the frame.
    const PixelBounds frameInPicture{int(std::floor(picture.origin.x)),
                                     int(std::floor(picture.origin.y)),
                                     int(std::ceil(picture.origin.x + picture.size.x)),
                                     int(std::ceil(picture.origin.y + picture.size.y))};
    return shown.Intersect(frameInPicture).Intersect({0, 0, picture.width, picture.height});
}

PixelBounds ScaleArea(const FrameBuffer& frame, const PixelBounds& area, ScaledPicture& picture) {
    const PixelBounds target = ShownArea(picture, {frame.Width(), frame.Height()}, area);
    if (target.IsEmpty()) {
        return target;
    }
    const float sx = picture.size.x / float(frame.Width());
    const float sy = picture.size.y / float(frame.Height());
    std::vector<Tap> columns(size_t(target.x1 - target.x0));
    for (int x = target.x0; x < target.x1; ++x) {
        columns[size_t(x - target.x0)] = TapAt(x, picture.origin.x, sx, frame.Width());
    }
    const uint8_t* pixels = frame.Data();
    const size_t stride = size_t(frame.Stride());
    for (int y = target.y0; y < target.y1; ++y) {
        const Tap row = TapAt(y, picture.origin.y, sy, frame.Height());
        const uint8_t* upper = pixels + size_t(row.first) * stride;
        const uint8_t* lower = pixels + size_t(row.second) * stride;
        // Picture rows are packed at width * 4 bytes, while frame rows step by the frame's stride.
        uint8_t* out = picture.rgba + (size_t(y) * size_t(picture.width) + size_t(target.x0)) * 4;
        for (const Tap& column : columns) {
            const uint8_t* a = upper + size_t(column.first) * 4;
            const uint8_t* b = upper + size_t(column.second) * 4;
            const uint8_t* c = lower + size_t(column.first) * 4;
            const uint8_t* d = lower + size_t(column.second) * 4;
            for (int channel = 0; channel < 4; ++channel) {
                const uint32_t top =
                    a[channel] * (256 - column.weight) + b[channel] * column.weight;
                const uint32_t bottom =
                    c[channel] * (256 - column.weight) + d[channel] * column.weight;
                const uint32_t mixed = top * (256 - row.weight) + bottom * row.weight;
                // The two weights multiply the value by 65536, so adding 32768 rounds to nearest:
                // 0 above 255 at half weight is 8355840, which becomes 128. The largest sum, 255 *
                // 65536 + 32768, fits in 32 bits.
                out[channel] = uint8_t((mixed + 32768) >> 16);
            }
            out += 4;
        }
    }
    return target;
}

}  // namespace platform
