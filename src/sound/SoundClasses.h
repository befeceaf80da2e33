#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the music and its switch.
void RegisterSoundClasses(platform::ClassRegistry& registry);

}  // namespace game
