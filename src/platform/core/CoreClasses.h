#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: GameObject and Component.
void RegisterCoreClasses(ClassRegistry& registry);

}  // namespace platform
