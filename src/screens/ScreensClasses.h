#pragma once

#include "platform/content/ClassRegistry.h"

namespace game {

// The screen-effect classes that content files may name: the doll-selection cards, the
// blurred-background mode, the portrait zoom and the hair switch.
void RegisterScreensClasses(platform::ClassRegistry& registry);

}  // namespace game
