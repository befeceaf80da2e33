#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"

namespace platform {

class ScaledCopy;

// Draws rows [rowBegin, rowEnd) of a textured quad whose bounds are already inside `target`.
//
// Every pixel's texel position is a function of its own column and row (16.16 fixed point,
// stepped from column 0), never of where a clip or a band of rows begins, so a picture drawn
// in pieces (bands on several threads, changed rectangles) gives the same bytes as one drawn
// whole.
//
// A smooth upright picture with a scaled copy (ScaledCopyCache::Prepare for this command and
// target) is drawn from it, with the same bytes; its rows not made yet are made first.
void RasterizeQuad(const TexturedQuadCommand& c, FrameBuffer& target, int rowBegin, int rowEnd,
                   ScaledCopy* copy = nullptr);

}  // namespace platform
