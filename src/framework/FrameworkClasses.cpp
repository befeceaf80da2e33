/*
 * Adds TouchScreen to the class registry that the caller passes.
 */
#include "framework/FrameworkClasses.h"

#include "framework/TouchScreen.h"

namespace game {

void RegisterFrameworkClasses(platform::ClassRegistry& registry) {
    registry.Register<TouchScreen>();
}

}  // namespace game
