#pragma once

#include <span>

#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"

namespace platform {

class ScaledCopy;

// Draws `list` into rows [rowBegin, rowEnd) of `target`, command after command. Bands of rows
// are independent, so a frame may be drawn in bands on several threads with the same result.
void Rasterize(const DrawList& list, FrameBuffer& target, int rowBegin, int rowEnd);
// Only the pixels inside `clip`: the same bytes there as drawing the whole picture. Command i
// is drawn from the scaled copy copies[i] where one is given (none, or one entry per command:
// ScaledCopyCache::Prepare).
void Rasterize(const DrawList& list, FrameBuffer& target, const PixelBounds& clip,
               std::span<ScaledCopy* const> copies = {});
inline void Rasterize(const DrawList& list, FrameBuffer& target) {
    Rasterize(list, target, 0, target.Height());
}

}  // namespace platform
