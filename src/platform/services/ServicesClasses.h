#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: the screenshot-capture package's
// manager.
void RegisterServicesClasses(platform::ClassRegistry& registry);

}  // namespace platform
