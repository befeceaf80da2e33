#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the blurred-background mode, the
// portrait zoom, the hair switch, the rain, the colour changer and the axis rotator.
void RegisterEffectsClasses(platform::ClassRegistry& registry);

}  // namespace game
