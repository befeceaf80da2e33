#pragma once

#include "platform/content/ClassRegistry.h"

namespace game {

// The gallery-export classes that content files may name.
void RegisterGalleryClasses(platform::ClassRegistry& registry);

}  // namespace game
