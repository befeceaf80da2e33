#pragma once

#include "platform/physics2d/Collider2D.h"

namespace platform {

// A circle of `radius` (object units) centred on `offset`. It stays a circle under a
// non-uniform scale: the radius grows with the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(glm::vec2 worldPoint) const override;

    static void Reflect(ClassBuilder<CircleCollider2D>& c) {
        c.Name("CircleCollider2D").Base<Collider2D>();
        c.Field<&CircleCollider2D::radius>("radius");
    }
};

}  // namespace platform
