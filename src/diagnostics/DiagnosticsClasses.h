#pragma once

#include "platform/core/ClassRegistry.h"

namespace game {

// The classes of this folder that content files may name: the frame-rate display and the key
// that toggles it.
void RegisterDiagnosticsClasses(platform::ClassRegistry& registry);

}  // namespace game
