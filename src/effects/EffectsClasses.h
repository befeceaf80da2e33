#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the blurred-background mode, the
// portrait zoom and the hair switch.
void RegisterEffectsClasses(platform::ClassRegistry& registry);

}  // namespace game
