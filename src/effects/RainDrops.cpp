/*
 * Draws rain as a fixed set of sprites that are reused instead of created anew. Awake makes the
 * drops, and LateUpdate moves them and sends those that have left the view back to the top. Places
 * are fractions of the camera's view, so the rain follows the camera and its zoom.
 */
#include "effects/RainDrops.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

float Uniform(std::minstd_rand& random) {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

}  // namespace

void RainDrops::Awake() {
    // Seeded before the first draw, so the same seed repeats the same rain.
    random.seed(static_cast<uint32_t>(seed));
    // A negative count gives no drops, and 5000 gives 2000.
    const int count = std::clamp(dropCount, 0, 2000);
    for (int i = 0; i < count; ++i) {
        platform::GameObject& object = GetWorld().CreateObject("Drop", &GetGameObject());
        auto& renderer = object.AddComponent<platform::SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.color = color;
        renderer.sortingOrder = sortingOrder;
        drops.push_back(
            {platform::Ref<platform::GameObject>(&object), {Uniform(random), Uniform(random)}});
    }
}

void RainDrops::LateUpdate() {
    // After the camera has moved this frame, so that the rain covers the view it draws.
    const platform::Camera* camera = platform::Camera::Main(GetWorld());
    const platform::Sprite* picture = sprite.Get();
    if (camera == nullptr || picture == nullptr) {
        return;
    }
    const float fall = fallSpeed * float(GetWorld().Time().deltaTime);
    // orthographicSize is half the view's height: size 5 at aspect 0.5 gives a view 5 wide and 10
    // high.
    const glm::vec2 view(2.0f * camera->orthographicSize * camera->GetAspect(),
                         2.0f * camera->orthographicSize);
    const glm::vec3 centre = camera->GetTransform().GetPosition();
    // The lower bound keeps the divisions below from dividing by zero.
    const glm::vec2 pictureSize = glm::max(picture->WorldSize(), glm::vec2(1e-6f));
    const glm::vec3 scale(dropWidth * view.x / pictureSize.x, dropLength * view.y / pictureSize.y,
                          1.0f);
    for (Drop& drop : drops) {
        platform::GameObject* object = drop.object.Get();
        if (object == nullptr) {
            continue;
        }
        drop.place.y -= fall;
        drop.place.x += fall * slant;
        // A drop leaves one full length below the bottom edge, or past the right edge, where the
        // slant carries it.
        if (drop.place.y < -dropLength || drop.place.x > 1.0f) {
            Place(drop);
        }
        platform::Transform& t = object->GetTransform();
        // Place (0.5, 0.5) is the view's centre; in a 5 by 10 view, (0, 1) lies 2.5 left of it and
        // 5 above.
        t.SetPosition({centre.x + (drop.place.x - 0.5f) * view.x,
                       centre.y + (drop.place.y - 0.5f) * view.y, 0.0f});
        t.SetLocalScale(scale);
    }
}

// With slant 0.2 and dropLength 0.1, x falls between -0.2 and 1 and y between 1 and 1.1.
void RainDrops::Place(Drop& drop) {
    // Back above the top, at a new place across the view (a little to the left, for the slant).
    drop.place = {Uniform(random) * (1.0f + slant) - slant, 1.0f + dropLength * Uniform(random)};
}

}  // namespace game
