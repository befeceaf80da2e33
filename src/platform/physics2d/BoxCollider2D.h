#pragma once

#include "platform/physics2d/Collider2D.h"

namespace platform {

// A rectangle of `size` (object units) centred on `offset`.
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1.0f, 1.0f};

    bool OverlapPoint(glm::vec2 worldPoint) const override;

    static void Reflect(ClassBuilder<BoxCollider2D>& c) {
        c.Name("BoxCollider2D").Base<Collider2D>();
        c.Field<&BoxCollider2D::size>("size");
    }
};

}  // namespace platform
