/*
 * Enters the effect components in the class registry handed in; a component that content files are
 * to name needs its own Register line here, beside its include.
 */
#include "effects/EffectsClasses.h"

#include "effects/AxisRotator.h"
#include "effects/BtnBlur.h"
#include "effects/CamSize.h"
#include "effects/ClorChange.h"
#include "effects/FindHairs.h"
#include "effects/RainDrops.h"

namespace game {

void RegisterEffectsClasses(platform::ClassRegistry& registry) {
    registry.Register<BtnBlur>();
    registry.Register<CamSize>();
    registry.Register<FindHairs>();
    registry.Register<RainDrops>();
    registry.Register<ClorChange>();
    registry.Register<AxisRotator>();
}

}  // namespace game
