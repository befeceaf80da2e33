#include "app/Classes.h"

#include "app/Heartbeat.h"

namespace app {

void RegisterAllClasses(platform::ClassRegistry& registry) {
    platform::RegisterPlatformClasses(registry);
    registry.Register<Heartbeat>();
}

}  // namespace app
