/*
 * Enters the doll card, the loading bar and the start-up interstitial in the given registry, one
 * Register call each.
 */
#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/Loading.h"
#include "screens/StartAllComponents.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<Loading>();
    registry.Register<StartAllComponents>();
}

}  // namespace game
