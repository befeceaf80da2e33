#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: the interface's components.
void RegisterUiClasses(ClassRegistry& registry);

}  // namespace platform
