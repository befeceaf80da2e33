/*
 * Places a sprite in the world and picks which sprites are drawn, in what order. The local
 * rectangle follows from the sprite's size, pivot and flips; the world corners transform it, and
 * the bounds enclose those corners. Nothing is cached, so each call reflects the current fields
 * and transform.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

#include "platform/assets/DecodeAhead.h"
#include "platform/core/World.h"

namespace platform {

SpriteRenderer::LocalRect SpriteRenderer::GetLocalRect() const {
    const Sprite* s = sprite.Get();
    if (s == nullptr) {
        return {};
    }
    const glm::vec2 size = s->WorldSize();
    LocalRect r{-s->pivot * size, (glm::vec2(1.0f) - s->pivot) * size};
    // Mirroring about the pivot negates both edges and swaps them, so min stays below max: x from
    // -1 to 3 becomes -3 to 1.
    if (flipX) {
        r = {{-r.max.x, r.min.y}, {-r.min.x, r.max.y}};
    }
    if (flipY) {
        r = {{r.min.x, -r.max.y}, {r.max.x, -r.min.y}};
    }
    return r;
}

std::array<glm::vec3, 4> SpriteRenderer::GetWorldCorners() const {
    const LocalRect r = GetLocalRect();
    // Corners of the picture: a flip mirrors the picture, so its left edge lands on the right.
    const float left = flipX ? r.max.x : r.min.x;
    // With that flipped -3 to 1, left is 1 and right is -3.
    const float right = flipX ? r.min.x : r.max.x;
    const float bottom = flipY ? r.max.y : r.min.y;
    const float top = flipY ? r.min.y : r.max.y;
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    auto place = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {place(left, bottom), place(right, bottom), place(right, top), place(left, top)};
}

Bounds SpriteRenderer::GetWorldBounds() const {
    const std::array<glm::vec3, 4> corners = GetWorldCorners();
    Bounds b;
    // Starts from a real corner, so the box holds no point outside the picture's own extent.
    b.SetMinMax(corners[0], corners[0]);
    for (const glm::vec3& c : corners) {
        b.Encapsulate(c);
    }
    return b;
}

void SpriteRenderer::OnEnable() {
    DecodeAheadOfDrawing(GetWorld(), sprite.Get());
}

Color SpriteRenderer::GetTint() const {
    const Color& m = GetMaterial().color;
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

std::vector<SpriteRenderer*> SpriteRenderersInDrawOrder(const World& world) {
    std::vector<SpriteRenderer*> drawn;
    for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>()) {
        if (r->IsEnabled() && r->sprite) {
            drawn.push_back(r);
        }
    }
    // Stable, so equal orders keep the sequence FindObjectsOfType gave; the pointers are borrowed
    // from the world.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    return drawn;
}

}  // namespace platform
