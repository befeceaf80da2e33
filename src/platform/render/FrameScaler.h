#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"

namespace platform {

// A picture of some size that shows a frame scaled into a rectangle of it (a window showing
// the game's screen with bars around it), redrawn a part at a time.
struct ScaledPicture {
    uint8_t* rgba = nullptr;  // PixelFormat::Rgba8TopDown
    int width = 0;
    int height = 0;
    glm::vec2 origin{0.0f};  // where the frame's top-left corner lands
    glm::vec2 size{0.0f};    // the frame's size in the picture
};

// The picture's pixels that show the frame's pixels in `area`, within the frame's rectangle
// and the picture.
PixelBounds ShownArea(const ScaledPicture& picture, glm::ivec2 frameSize, const PixelBounds& area);

// Redraws the picture's pixels that show `area` of `frame` (ShownArea), each sampled
// bilinearly at its centre, so that a picture half the frame's size shows each pixel as the
// mean of four. Pixels beside the area may be redrawn too; they come out as they were, since
// the frame holds the whole picture. Returns the pixels redrawn.
PixelBounds ScaleArea(const FrameBuffer& frame, const PixelBounds& area, ScaledPicture& picture);

}  // namespace platform
