#include "screens/ScreensClasses.h"

#include "screens/AnimDollSelection.h"
#include "screens/AudioS.h"
#include "screens/BtnBlur.h"
#include "screens/CamSize.h"
#include "screens/FindHairs.h"
#include "screens/Music.h"
#include "screens/RainDrops.h"

namespace game {

void RegisterScreensClasses(platform::ClassRegistry& registry) {
    registry.Register<AnimDollSelection>();
    registry.Register<BtnBlur>();
    registry.Register<CamSize>();
    registry.Register<FindHairs>();
    // Sound switches and the rain effect.
    registry.Register<Music>();
    registry.Register<AudioS>();
    registry.Register<RainDrops>();
}

}  // namespace game
