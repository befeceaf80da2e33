#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The looks classes that content files may name.
void RegisterLooksClasses(platform::ClassRegistry& registry);

}  // namespace game
