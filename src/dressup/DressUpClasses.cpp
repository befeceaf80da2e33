#include "dressup/DressUpClasses.h"

#include "dressup/GameDressUp.h"
#include "dressup/StripPager.h"

namespace game {

void RegisterDressUpClasses(platform::ClassRegistry& registry) {
    // Registering a class registers its bases (Game, CheckedComponent) too.
    registry.Register<GameDressUp>();
    registry.Register<StripPager>();
}

}  // namespace game
