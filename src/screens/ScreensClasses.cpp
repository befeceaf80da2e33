#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/BtnBlur.h"
#include "screens/CamSize.h"
#include "screens/FindHairs.h"
#include "screens/StartAllComponents.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<BtnBlur>();
    registry.Register<CamSize>();
    registry.Register<FindHairs>();
    registry.Register<StartAllComponents>();
}

}  // namespace game
