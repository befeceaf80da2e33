#pragma once

#include <glm/glm.hpp>

#include "platform/assets/Texture.h"
#include "platform/core/Asset.h"

namespace platform {

// A rectangle of a texture placed around a pivot; `pixelsPerUnit` texture pixels make one
// world unit.
class Sprite : public Asset {
public:
    Ref<Texture> texture;
    // In texture pixels, origin at the texture's bottom-left corner (x, y, width, height).
    glm::vec4 rect{0.0f};
    // Normalised within the rectangle: (0.5, 0.5) is the centre.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    glm::vec2 WorldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }

    static void Reflect(ClassBuilder<Sprite>& c) {
        c.Name("Sprite").Base<Asset>();
        c.Field<&Sprite::texture>("texture");
        c.Field<&Sprite::rect>("rect");
        c.Field<&Sprite::pivot>("pivot");
        c.Field<&Sprite::pixelsPerUnit>("pixelsPerUnit");
    }
};

}  // namespace platform
