#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: animators and particle effects.
void RegisterAnimClasses(platform::ClassRegistry& registry);

}  // namespace platform
