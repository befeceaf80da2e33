#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/AudioS.h"
#include "screens/Loading.h"
#include "screens/Music.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<Loading>();
    // The music and its switch.
    registry.Register<Music>();
    registry.Register<AudioS>();
}

}  // namespace game
