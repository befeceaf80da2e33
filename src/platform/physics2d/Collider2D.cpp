#include "platform/physics2d/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

std::optional<glm::vec2> Collider2D::WorldToLocal(glm::vec2 worldPoint) const {
    // Only the x-y part of the object's matrix matters for a flat shape; inverting that 2x2
    // part directly keeps the query exact for rotations about z and any non-uniform scale.
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    const glm::vec2 axisX(m[0][0], m[0][1]);
    const glm::vec2 axisY(m[1][0], m[1][1]);
    const glm::vec2 origin(m[3][0], m[3][1]);
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::abs(det) < 1e-12f) {
        return std::nullopt;
    }
    const glm::vec2 d = worldPoint - origin;
    return glm::vec2((d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det);
}

}  // namespace platform
