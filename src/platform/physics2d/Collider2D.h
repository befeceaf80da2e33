#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "platform/core/Component.h"

namespace platform {

// A 2D shape on a scene object for point queries (taps on sprites). The shape lies in the
// object's x-y plane and follows its transform: position, rotation and lossy scale.
class Collider2D : public Component {
public:
    // Where the shape's centre sits in the object's own space (scaled and rotated with it).
    glm::vec2 offset{0.0f};

    // Whether the world point (x, y) lies inside the shape; points on the outline count as
    // inside. Ignores the enabled flag: that is the query's business.
    virtual bool OverlapPoint(glm::vec2 worldPoint) const = 0;

    static void Reflect(ClassBuilder<Collider2D>& c) {
        c.Name("Collider2D").Base<Component>();
        c.Field<&Collider2D::offset>("offset");
    }

protected:
    // The world point in the object's own x-y space, or nothing when the transform squashes
    // the plane flat (a zero scale), in which case the shape contains no point.
    std::optional<glm::vec2> WorldToLocal(glm::vec2 worldPoint) const;
};

}  // namespace platform
