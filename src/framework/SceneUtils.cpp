/*
 * Builds one world box for an object tree: the root supplies the starting box, and a recursive
 * walk through its children widens that same box in place.
 */
#include "framework/SceneUtils.h"

#include "platform/render/Renderer.h"

namespace game {

using platform::Bounds;
using platform::GameObject;
using platform::Renderer;

Bounds SceneUtils::GetBoundsOfObjectWithItsChildren(const GameObject& object) {
    Bounds bounds;
    if (const Renderer* renderer = object.GetComponent<Renderer>()) {
        bounds = renderer->GetWorldBounds();
    } else {
        // This point stays part of the result: with the root at x = 0 and a single child box from
        // 4 to 6, the final box spans 0 to 6.
        bounds.center = object.GetTransform().GetPosition();
        bounds.size = glm::vec3(0.0f);
    }
    AddChildrenToBounds(bounds, object);
    return bounds;
}

void SceneUtils::AddChildrenToBounds(Bounds& bounds, const GameObject& object) {
    for (const GameObject* child : object.Children()) {
        // A child without a renderer adds nothing itself, but its own children are still visited.
        if (const Renderer* renderer = child->GetComponent<Renderer>()) {
            bounds.Encapsulate(renderer->GetWorldBounds());
        }
        AddChildrenToBounds(bounds, *child);
    }
}

}  // namespace game
