#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the more-games list and its loader.
void RegisterLinksClasses(platform::ClassRegistry& registry);

}  // namespace game
