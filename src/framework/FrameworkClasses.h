#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the touch input.
void RegisterFrameworkClasses(platform::ClassRegistry& registry);

}  // namespace game
