#pragma once

#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

// Which pixels of a frame can differ from the frame before, told from the two frames' draw
// lists alone.
//
// The lists are matched command for command (the longest run of equal commands both share, in
// order); a pixel that no unmatched command of either list touches meets the same commands in
// the same order in both, so it keeps its colour. The areas are the bounds of the unmatched
// commands, merged into a few rectangles. A list that does not begin by clearing the whole
// frame draws over what the frame held, so every frame of it is drawn whole.
struct FrameDamage {
    bool whole = false;              // draw everything (the areas are then empty)
    std::vector<PixelBounds> areas;  // otherwise these, which may overlap; none: nothing changed

    bool IsNothing() const { return !whole && areas.empty(); }
    // Pixels the areas cover, counting overlaps once per area.
    long long PixelCount(int width, int height) const;

    // `previous` is the last frame's list, drawn into a frame of the same size, or null when
    // there is none to go by.
    static FrameDamage Between(const DrawList* previous, const DrawList& current, int width,
                               int height);
};

// True when the two commands draw the same pixels in the same way.
bool DrawsTheSame(const DrawCommand& a, const DrawCommand& b);

}  // namespace platform
