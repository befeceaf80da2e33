/*
 * Enters the touch input and the localized text component in the given class registry.
 */
#include "framework/FrameworkClasses.h"

#include "framework/LocalizedText.h"
#include "framework/TouchScreen.h"

namespace game {

void RegisterFrameworkClasses(platform::ClassRegistry& registry) {
    registry.Register<TouchScreen>();
    registry.Register<LocalizedText>();
}

}  // namespace game
