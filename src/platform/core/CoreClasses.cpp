/*
 * Hands GameObject and Component to the registry; repeating the call changes nothing.
 */
#include "platform/core/CoreClasses.h"

#include "platform/core/GameObject.h"

namespace platform {

void RegisterCoreClasses(ClassRegistry& registry) {
    registry.Register<GameObject>();
    registry.Register<Component>();
}

}  // namespace platform
