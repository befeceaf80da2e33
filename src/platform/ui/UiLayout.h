#pragma once

#include <utility>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Rect.h"

namespace platform {

class RectTransform;

// The rectangle children are laid out in: its size in local units and its normalised pivot
// (the local origin). Objects without a RectTransform count as a zero-sized rectangle at their
// origin.
struct RectFrame {
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.0f};
};

// Where an interface object is on screen. Interface objects are laid out axis-aligned: their
// rotation plays no part in layout, hit tests or drawing.
struct ScreenPlacement {
    glm::vec2 screenPivot{0.0f};  // the object's local origin (its pivot), in screen pixels
    glm::vec2 screenScale{1.0f};  // screen pixels per local unit
    glm::vec2 size{0.0f};         // the object's rectangle in local units
    glm::vec2 pivot{0.0f};

    RectFrame Frame() const { return {size, pivot}; }
    // The rectangle in local units, relative to the pivot.
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    Rect ScreenRect() const {
        Rect local = LocalRect();
        glm::vec2 a = LocalToScreen(local.Min());
        glm::vec2 b = LocalToScreen(local.Max());
        return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
    }
    glm::vec2 LocalToScreen(glm::vec2 local) const { return screenPivot + screenScale * local; }
    glm::vec2 ScreenToLocal(glm::vec2 screen) const {
        glm::vec2 out;
        for (int i = 0; i < 2; ++i) {
            out[i] = screenScale[i] != 0.0f ? (screen[i] - screenPivot[i]) / screenScale[i] : 0.0f;
        }
        return out;
    }
};

// The component of exactly that class (or one derived from it) on the object, found through
// the class description rather than dynamic_cast: the layout and hit-test walks ask this for
// every object every frame.
template <typename T>
T* FindComponent(const GameObject& object) {
    return static_cast<T*>(object.GetComponent(ClassOf<T>()));
}

// Lays `child` out in its parent's placement and says where it is on screen. `childRect` is
// the child's RectTransform, or null.
ScreenPlacement PlaceChild(const ScreenPlacement& parent, GameObject& child,
                           RectTransform* childRect);
// Where an object is on screen, laying out it and its ancestors on the way. A root canvas
// covers the screen; other roots are placed by their Transform.
ScreenPlacement PlacementOf(GameObject& object);

// Visits the live children in order, without copying the child list; for walks that do not
// change the tree (see GameObject::VisitChildren).
template <typename F>
void ForEachChild(const GameObject& parent, F&& visit) {
    parent.VisitChildren(std::forward<F>(visit));
}

}  // namespace platform
