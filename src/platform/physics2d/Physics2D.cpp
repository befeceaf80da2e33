/*
 * Gathers the enabled colliders that contain a point and sorts them by world z; the
 * single-collider query takes the front of that list.
 */
#include "platform/physics2d/Physics2D.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform::Physics2D {

std::vector<Collider2D*> OverlapPointAll(const World& world, glm::vec2 point) {
    struct Hit {
        float z;
        Collider2D* collider;
    };
    std::vector<Hit> hits;
    for (Collider2D* collider : world.FindObjectsOfType<Collider2D>()) {
        if (collider->IsEnabled() && collider->OverlapPoint(point)) {
            hits.push_back({collider->GetTransform().GetPosition().z, collider});
        }
    }
    // The sort must be stable so that equal depths keep the order in which the world listed them:
    // hits at z 2, 1, 1 come out as second, third, first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.z < b.z; });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits) {
        out.push_back(hit.collider);
    }
    return out;
}

Collider2D* OverlapPoint(const World& world, glm::vec2 point) {
    std::vector<Collider2D*> hits = OverlapPointAll(world, point);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace platform::Physics2D
