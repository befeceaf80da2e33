#pragma once

#include <string>

#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"

namespace platform {

class ResourceStore;

// Textures come from "<key>.png". A sprite under a key shows the texture of the same key,
// by default the whole picture around its centre at 100 pixels per unit; an optional sidecar
// "<key>.sprite.json" sets "rect", "pivot" and "pixelsPerUnit" (see docs/content-format.md).
Texture* LoadPngTexture(ResourceStore& store, const std::string& key, std::string& problem);
Sprite* LoadSprite(ResourceStore& store, const std::string& key, std::string& problem);

// Registers both loaders with the store.
void RegisterImageLoaders(ResourceStore& store);

}  // namespace platform
