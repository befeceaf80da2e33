#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: the 2D colliders.
void RegisterPhysics2DClasses(platform::ClassRegistry& registry);

}  // namespace platform
