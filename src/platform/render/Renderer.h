#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

namespace platform {

// Anything drawn in the world pass. Concrete renderers (sprite renderers) say where they are.
class Renderer : public Component {
public:
    virtual Bounds GetWorldBounds() const = 0;

    static void Reflect(ClassBuilder<Renderer>& c) { c.Name("Renderer").Base<Component>(); }
};

}  // namespace platform
