/*
 * Each frame turns the object by Axis times smooth times elapsed seconds.
 */
#include "effects/AxisRotator.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace game {

void AxisRotator::Update() {
    GetTransform().Rotate(Axis * float(GetWorld().Time().deltaTime) * smooth);
}

}  // namespace game
