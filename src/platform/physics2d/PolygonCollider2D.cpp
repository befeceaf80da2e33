#include "platform/physics2d/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool OnSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const glm::vec2 ap = p - a;
    const float cross = ab.x * ap.y - ab.y * ap.x;
    const float scale = std::max(glm::dot(ab, ab), 1e-12f);
    if (std::abs(cross) > 1e-6f * std::sqrt(scale)) {
        return false;
    }
    const float along = glm::dot(ap, ab);
    return along >= 0.0f && along <= glm::dot(ab, ab);
}

}  // namespace

bool PolygonCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (points.size() < 3) {
        return false;
    }
    std::optional<glm::vec2> local = WorldToLocal(worldPoint);
    if (!local) {
        return false;
    }
    const glm::vec2 p = *local - offset;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[j];
        // The outline itself counts as inside, like the other shapes' edges.
        if (OnSegment(p, a, b)) {
            return true;
        }
        // Crossing test: does a ray from p towards +x cross edge a-b?
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

}  // namespace platform
