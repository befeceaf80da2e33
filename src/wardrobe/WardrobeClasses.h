#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: slots, items, item groups and the doll.
void RegisterWardrobeClasses(platform::ClassRegistry& registry);

}  // namespace game
