#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace platform {

class Graphic;
class Canvas;
class GraphicRaycaster;

// One interface object under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<GraphicRaycaster> module;  // the raycaster that found it
    Ref<Canvas> sortingCanvas;     // the layer it is drawn in
    int32_t sortingOrder = 0;      // of that layer
    int32_t depth = 0;             // within that layer, 0 at the back
    glm::vec2 screenPosition{0.0f};

    bool IsValid() const { return gameObject.IsAlive(); }
};

// The pointer id of the mouse; touches use their finger id.
inline constexpr int64_t kMousePointerId = -1;

// What the event system knows about one pointer (a finger or the mouse), handed to the
// handlers it calls.
struct PointerEventData {
    int64_t pointerId = kMousePointerId;
    glm::vec2 position{0.0f};             // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};                // since the previous frame
    glm::vec2 pressPosition{0.0f};        // where the press began
    bool pressed = false;                 // between the press and the release
    RaycastResult pointerCurrentRaycast;  // the topmost hit under the pointer now
    RaycastResult pointerPressRaycast;    // the topmost hit where the press began
    Ref<Component> pointerPress;  // the press handler that got the press, until release or drag
    Ref<Component> pointerDrag;   // the drag handler of this press
    Ref<Component> pointerEnter;  // the hover handler the pointer is over
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a drag handler may clear it to start dragging at once
};

}  // namespace platform
