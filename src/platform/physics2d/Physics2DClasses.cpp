/*
 * Registers the three concrete 2D collider classes with the given registry; their abstract base
 * Collider2D is not among them.
 */
#include "platform/physics2d/Physics2DClasses.h"

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"

namespace platform {

void RegisterPhysics2DClasses(platform::ClassRegistry& registry) {
    registry.Register<BoxCollider2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<PolygonCollider2D>();
}

}  // namespace platform
