#pragma once

#include "platform/core/ClassRegistry.h"

namespace platform {

// The classes of this folder that content files may name: sound clips and audio sources.
void RegisterAudioClasses(platform::ClassRegistry& registry);

}  // namespace platform
