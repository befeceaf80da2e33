#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

namespace platform {

class Input;

// Turns the frame's touches and mouse into pointer events for the interface: presses, clicks,
// hovers and drags, sent to buttons, scroll views and sliders (see EventHandlers.h and
// docs/input-and-widgets.md). Each frame, in its Update, the current event system of the world
// reads the Input service: every touch is a pointer of its own; the primary mouse button is
// read only in frames without touches.
class EventSystem : public Component {
public:
    // How far, in screen pixels, a press must move from where it began before it becomes a
    // drag (distance >= threshold).
    int32_t pixelDragThreshold = 10;

    // The event system that handles input in `world`: of the enabled ones, the one enabled
    // first. Null when there is none.
    static EventSystem* Current(const World& world);

    // Every interface object under the point, from all enabled raycasters, topmost first: by
    // layer (higher sortingOrder, then later in the hierarchy) and within a layer by drawing
    // order. Reuses `results`; nothing else is allocated.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);

    // The pointer was over an interface object when this frame's input was handled.
    bool IsPointerOverGameObject(int64_t pointerId = kMousePointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(ClassBuilder<EventSystem>& c) {
        c.Name("EventSystem").Base<Component>();
        c.Field<&EventSystem::pixelDragThreshold>("pixelDragThreshold");
    }

private:
    struct Pointer {
        PointerEventData data;
        bool seen = false;  // touches: still reported this frame
    };

    void ProcessTouches(const Input& input);
    void ProcessMouse(const Input& input);
    // The index of the pointer with that id, added at `position` if it is new.
    size_t PointerIndex(int64_t id, glm::vec2 position);
    void Press(PointerEventData& pointer, glm::vec2 position);
    void Move(PointerEventData& pointer, glm::vec2 position);
    void Release(PointerEventData& pointer, bool canceled);
    void UpdateHover(PointerEventData& pointer, GameObject* over);
    void CancelAll();
    RaycastResult TopHit(glm::vec2 screenPoint);
    void SortHits(std::vector<RaycastResult>& results);

    std::vector<Pointer> pointers_;
    std::vector<RaycastResult> hits_;
    std::vector<std::pair<Handle, int>> layerRanks_;
    bool processing_ = false;
    bool cancelAfterProcessing_ = false;
};

}  // namespace platform
