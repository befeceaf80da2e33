/*
 * Hands the registry the component types of this folder that content files may name, one Register
 * call for each. A type added to this list needs its header included above as well, since Register
 * takes the class itself as a template argument.
 */
#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/AxisRotator.h"
#include "screens/ClorChange.h"
#include "screens/DesktopKeyToggle.h"
#include "screens/FpsDisplay.h"
#include "screens/Loading.h"
#include "screens/StartAllComponents.h"
#include "screens/MoreGames.h"
#include "screens/MoreGamesLoader.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<Loading>();
    registry.Register<StartAllComponents>();
    registry.Register<MoreGames>();
    registry.Register<moreGamesloader>();
    registry.Register<ClorChange>();
    registry.Register<FpsDisplay>();
    registry.Register<AxisRotator>();
    registry.Register<DesktopKeyToggle>();
}

}  // namespace game
