#pragma once

#include "platform/assets/PixelDecodeQueue.h"
#include "platform/assets/Sprite.h"
#include "platform/core/World.h"

namespace platform {

// Starts decoding the picture of `sprite` on the world's PixelDecodeQueue, if it has one and
// the picture waits to be decoded on first use: what a graphic does when it becomes enabled on
// an active object, so that the pictures a scene shows decode on other threads while the scene
// loads and its first frame is drawn.
inline void DecodeAheadOfDrawing(const World& world, const Sprite* sprite) {
    Texture* texture = sprite != nullptr ? sprite->texture.Get() : nullptr;
    if (texture == nullptr || texture->HasPixelsInMemory()) {
        return;
    }
    if (PixelDecodeQueue* queue = world.OptionalService<PixelDecodeQueue>()) {
        texture->DecodeAhead(*queue);
    }
}

}  // namespace platform
