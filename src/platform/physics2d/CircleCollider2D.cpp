/*
 * Tests the point in world space, comparing squared distances so that no square root is needed.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

bool CircleCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.GetLossyScale();
    // Magnitudes make mirrored objects work: radius 0.5 under scale (-2, 1) gives a world radius
    // of 1.
    const float worldRadius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    const glm::vec2 centre(t.TransformPoint(glm::vec3(offset, 0.0f)));
    const glm::vec2 d = worldPoint - centre;
    return glm::dot(d, d) <= worldRadius * worldRadius;
}

}  // namespace platform
