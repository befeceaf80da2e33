#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The gallery-export classes that content files may name.
void RegisterGalleryClasses(platform::ClassRegistry& registry);

}  // namespace game
