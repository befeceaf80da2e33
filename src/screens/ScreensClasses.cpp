#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/AudioS.h"
#include "screens/Loading.h"
#include "screens/StartAllComponents.h"
#include "screens/MoreGames.h"
#include "screens/MoreGamesLoader.h"
#include "screens/Music.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<Loading>();
    registry.Register<StartAllComponents>();
    registry.Register<MoreGames>();
    registry.Register<moreGamesloader>();
    // The music and its switch.
    registry.Register<Music>();
    registry.Register<AudioS>();
}

}  // namespace game
