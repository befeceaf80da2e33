#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The sample scene's components: the heartbeat and the click counter.
void RegisterSamplesClasses(platform::ClassRegistry& registry);

}  // namespace game
