#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace platform {

// The interface's component classes, for the content loader's class registry:
//   for (const ClassInfo* cls : UiClasses()) registry.Register(*cls);
std::vector<const ClassInfo*> UiClasses();

}  // namespace platform
