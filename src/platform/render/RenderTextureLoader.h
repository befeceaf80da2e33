#pragma once

#include <string>

#include "platform/render/RenderTexture.h"

namespace platform {

class ResourceStore;

// A render texture (what a camera may draw into) in content is a file
// "Resources/<key>.rendertexture.json" that gives its size: {"width": 512, "height": 256}, 1 to
// 4096 pixels a side. Its pixels are made, transparent, when a camera first draws into it.
RenderTexture* LoadRenderTexture(ResourceStore& store, const std::string& key,
                                 std::string& problem);

// Registers the loader with the store.
void RegisterRenderTextureLoader(ResourceStore& store);

}  // namespace platform
