#pragma once

#include <string>

#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform {

class ResourceStore;

// Textures come from "<key>.png". A sprite under a key shows the texture of the same key,
// by default the whole picture around its centre at 100 pixels per unit; an optional sidecar
// "<key>.sprite.json" sets "rect", "pivot" and "pixelsPerUnit" (see docs/content-format.md).
Texture* LoadPngTexture(ResourceStore& store, const std::string& key, std::string& problem);
Sprite* LoadSprite(ResourceStore& store, const std::string& key, std::string& problem);
// A render texture (what a camera may draw into) is a file "<key>.rendertexture.json" that
// gives its size: {"width": 512, "height": 256}, 1 to 4096 pixels a side. Its pixels are made
// when a camera first draws into it.
RenderTexture* LoadRenderTexture(ResourceStore& store, const std::string& key,
                                 std::string& problem);

// Registers the three loaders with the store.
void RegisterImageLoaders(ResourceStore& store);

}  // namespace platform
