/*
 * Makes the sample components known to the class registry, through their Reflect functions.
 */
#include "samples/SamplesClasses.h"

#include "samples/ClickCounter.h"
#include "samples/Heartbeat.h"

namespace game {

void RegisterSamplesClasses(platform::ClassRegistry& registry) {
    registry.Register<Heartbeat>();
    registry.Register<ClickCounter>();
}

}  // namespace game
