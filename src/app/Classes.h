#pragma once

#include "platform/core/ClassRegistry.h"

namespace app {

// Every class that content files may name: the platform's and the game's.
void RegisterAllClasses(platform::ClassRegistry& registry);

}  // namespace app
