#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: pictures and sprites.
void RegisterAssetsClasses(ClassRegistry& registry);

}  // namespace platform
