/*
 * Computes screen placements by recursing up to a root canvas or parentless object, then applying
 * each child's position and scale on the way down.
 */
#include "platform/ui/UiLayout.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

ScreenPlacement PlaceChild(const ScreenPlacement& parent, GameObject& child,
                           RectTransform* childRect) {
    ScreenPlacement out;
    // Without a RectTransform, size and pivot stay zero.
    if (childRect != nullptr) {
        out.size = childRect->LayOut(parent.Frame());
        out.pivot = childRect->GetPivot();
    }
    const Transform& transform = child.GetTransform();
    // With a parent pivot at 100 and scale 2, local position 30 lands at 160.
    out.screenPivot = parent.LocalToScreen(glm::vec2(transform.GetLocalPosition()));
    out.screenScale = parent.screenScale * glm::vec2(transform.GetLocalScale());
    return out;
}

ScreenPlacement PlacementOf(GameObject& object) {
    if (Canvas* canvas = FindComponent<Canvas>(object);
        canvas != nullptr && canvas->IsRootCanvas()) {
        return canvas->PlaceOnScreen();
    }
    GameObject* parent = object.GetParent();
    ScreenPlacement parentPlacement = parent != nullptr ? PlacementOf(*parent) : ScreenPlacement{};
    return PlaceChild(parentPlacement, object, FindComponent<RectTransform>(object));
}

}  // namespace platform
