/*
 * Tests the point in the object's own space, where the box is axis-aligned whatever the object's
 * rotation.
 */
#include "platform/physics2d/BoxCollider2D.h"

namespace platform {

bool BoxCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    std::optional<glm::vec2> local = WorldToLocal(worldPoint);
    if (!local) {
        return false;
    }
    const glm::vec2 d = glm::abs(*local - offset);
    // A negative size counts as its magnitude: (-2, 1) gives half extents (1, 0.5).
    const glm::vec2 half = glm::abs(size) * 0.5f;
    return d.x <= half.x && d.y <= half.y;
}

}  // namespace platform
