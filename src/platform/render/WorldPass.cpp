#include "platform/render/WorldPass.h"

#include "platform/render/TexturedQuad.h"

namespace platform {

void AddCameraView(DrawList& list, const Camera& camera, int width, int height,
                   const std::vector<SpriteRenderer*>& sprites, TexelSpanCache& spans) {
    const PixelBounds picture{0, 0, width, height};
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        list.Add(ClearCommand{picture, Rgba8::FromColor(camera.backgroundColor)});
    }
    const glm::dmat4 worldToClip(camera.GetWorldToClipMatrix());
    // Clip space runs from -1 to 1 across the picture, y up; frame rows count from the top.
    auto toFrame = [&](const glm::vec3& world) {
        const glm::dvec4 clip = worldToClip * glm::dvec4(glm::dvec3(world), 1.0);
        return glm::dvec2((clip.x + 1.0) * 0.5 * width, (1.0 - clip.y) * 0.5 * height);
    };
    for (const SpriteRenderer* renderer : sprites) {
        const Sprite* sprite = renderer->sprite.Get();
        const Texture* texture = sprite != nullptr ? sprite->texture.Get() : nullptr;
        if (texture == nullptr) {
            continue;
        }
        const std::array<glm::vec3, 4> corners = renderer->GetWorldCorners();
        const QuadCorners quad{toFrame(corners[0]), toFrame(corners[1]), toFrame(corners[3])};
        TexturedQuadCommand command;
        const Color tint = renderer->GetTint();
        if (MakeTexturedQuad(*texture, RegionOfSprite(*sprite, *texture), quad, picture,
                             Rgba8::FromColor(tint), &spans, command)) {
            // A material may brighten (factors up to 2): the command carries the whole tint.
            command.tint = QuadTint::FromColor(tint);
            list.Add(command);
        }
    }
}

}  // namespace platform
