#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The dress-up screen's classes that content files may name (Game and GameDressUp). The item
// locks and the screen effects have their own: RegisterLocksClasses, RegisterScreensClasses.
void RegisterDressUpClasses(platform::ClassRegistry& registry);

}  // namespace game
