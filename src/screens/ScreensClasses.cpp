#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/AxisRotator.h"
#include "screens/BtnBlur.h"
#include "screens/CamSize.h"
#include "screens/ClorChange.h"
#include "screens/DesktopKeyToggle.h"
#include "screens/FindHairs.h"
#include "screens/FpsDisplay.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<BtnBlur>();
    registry.Register<CamSize>();
    registry.Register<FindHairs>();
    registry.Register<ClorChange>();
    registry.Register<FpsDisplay>();
    registry.Register<AxisRotator>();
    registry.Register<DesktopKeyToggle>();
}

}  // namespace game
