#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: cameras, render textures and sprite
// renderers.
void RegisterRenderClasses(platform::ClassRegistry& registry);

}  // namespace platform
