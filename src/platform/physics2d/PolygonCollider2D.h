#pragma once

#include <vector>

#include "platform/physics2d/Collider2D.h"

namespace platform {

// A closed outline through `points` (object units, shifted by `offset`); concave outlines
// work, and a self-crossing one follows the even-odd rule. Fewer than three points enclose
// nothing.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<glm::vec2> points;

    bool OverlapPoint(glm::vec2 worldPoint) const override;

    static void Reflect(ClassBuilder<PolygonCollider2D>& c) {
        c.Name("PolygonCollider2D").Base<Collider2D>();
        c.Field<&PolygonCollider2D::points>("points");
    }
};

}  // namespace platform
