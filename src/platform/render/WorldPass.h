#pragma once

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TexelSpanCache.h"

namespace platform {

// Adds the picture `camera` sees, `width` x `height` pixels, to `list`: its clear (unless it
// draws over what is there), then `sprites` (the world's SpriteRenderersInDrawOrder) back to
// front, each placed by its corners (position, rotation, scale, flips) and tinted by its colour
// times its material's colour.
void AddCameraView(DrawList& list, const Camera& camera, int width, int height,
                   const std::vector<SpriteRenderer*>& sprites, TexelSpanCache& spans);

}  // namespace platform
