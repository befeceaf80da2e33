#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The item-lock classes that content files may name.
void RegisterLocksClasses(platform::ClassRegistry& registry);

}  // namespace game
