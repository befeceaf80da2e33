#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace platform {

// Anything drawn in the world pass. Concrete renderers (sprite renderers) say where they are.
class Renderer : public Component {
public:
    virtual Bounds GetWorldBounds() const = 0;

    // This renderer's own material; drawing multiplies the renderer's colour by its colour.
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

    static void Reflect(ClassBuilder<Renderer>& c) {
        c.Name("Renderer").Base<Component>();
        c.Field<&Renderer::material_>("material");
    }

private:
    Material material_;
};

}  // namespace platform
