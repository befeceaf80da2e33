#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/AxisRotator.h"
#include "screens/ClorChange.h"
#include "screens/DesktopKeyToggle.h"
#include "screens/FpsDisplay.h"
#include "screens/Loading.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<Loading>();
    registry.Register<ClorChange>();
    registry.Register<FpsDisplay>();
    registry.Register<AxisRotator>();
    registry.Register<DesktopKeyToggle>();
}

}  // namespace game
