#include "locks/LocksClasses.h"

#include "locks/Locking.h"

namespace game {

void RegisterLocksClasses(platform::ClassRegistry& registry) {
    registry.Register<Locking>();
}

}  // namespace game
