/*
 * Enters the class Looks in the registry the caller passes.
 */
#include "looks/LooksClasses.h"

#include "looks/Looks.h"

namespace game {

void RegisterLooksClasses(platform::ClassRegistry& registry) {
    registry.Register<Looks>();
}

}  // namespace game
