#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the loading screen and the
// doll-selection cards.
void RegisterScreensClasses(platform::ClassRegistry& registry);

}  // namespace game
