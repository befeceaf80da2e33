#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The texture-memory classes that content files may name.
void RegisterTexturesClasses(platform::ClassRegistry& registry);

}  // namespace game
