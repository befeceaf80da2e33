#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the loading screen, the
// doll-selection cards and the start-up interstitial.
void RegisterScreensClasses(platform::ClassRegistry& registry);

}  // namespace game
