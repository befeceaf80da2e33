#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The advertising classes that content files may name.
void RegisterAdsClasses(platform::ClassRegistry& registry);

}  // namespace game
