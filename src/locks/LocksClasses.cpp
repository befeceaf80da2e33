/*
 * Registers the lock controller and the reward wait dialog with the class registry.
 */
#include "locks/LocksClasses.h"

#include "locks/LoadingReward.h"
#include "locks/Locking.h"

namespace game {

void RegisterLocksClasses(platform::ClassRegistry& registry) {
    registry.Register<Locking>();
    registry.Register<LoadingReward>();
}

}  // namespace game
