/*
 * Hands component classes to the registry one by one; a further class needs its own line.
 */
#include "effects/EffectsClasses.h"

#include "effects/BtnBlur.h"
#include "effects/CamSize.h"
#include "effects/FindHairs.h"

namespace game {

void RegisterEffectsClasses(platform::ClassRegistry& registry) {
    registry.Register<BtnBlur>();
    registry.Register<CamSize>();
    registry.Register<FindHairs>();
}

}  // namespace game
