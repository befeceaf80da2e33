#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

class World;

// Draws a sprite in the object's x-y plane, its pivot at the object's origin, one world unit
// per `pixelsPerUnit` sprite pixels before the object's scale. Whether it draws is the
// component's enabled flag (and its object being active).
class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    // Higher orders draw later, over lower ones.
    int32_t sortingOrder = 0;
    // Mirror the picture about the pivot.
    bool flipX = false;
    bool flipY = false;

    // The sprite's rectangle in the object's own space (flips applied); empty at the origin
    // without a sprite.
    struct LocalRect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    LocalRect GetLocalRect() const;
    // The rectangle's corners in world space: bottom-left, bottom-right, top-right, top-left
    // of the picture as drawn (flips swap which corner is which).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The axis-aligned box around the world corners.
    Bounds GetWorldBounds() const override;
    // Starts decoding the picture ahead of its first draw (DecodeAheadOfDrawing).
    void OnEnable() override;
    // The colour drawing multiplies the sprite's pixels with: colour times material colour,
    // unclamped (a material factor of 2 brightens; see Material).
    Color GetTint() const;

    static void Reflect(ClassBuilder<SpriteRenderer>& c) {
        c.Name("SpriteRenderer").Base<Renderer>();
        c.Field<&SpriteRenderer::sprite>("sprite");
        c.Field<&SpriteRenderer::color>("color");
        c.Field<&SpriteRenderer::sortingOrder>("sortingOrder");
        c.Field<&SpriteRenderer::flipX>("flipX");
        c.Field<&SpriteRenderer::flipY>("flipY");
    }
};

// The sprite renderers the world pass draws, back to front: enabled ones with a sprite on
// active scene objects, by increasing sortingOrder and in scene order among equal orders.
std::vector<SpriteRenderer*> SpriteRenderersInDrawOrder(const World& world);

}  // namespace platform
