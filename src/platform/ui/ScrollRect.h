#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ListenerList.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class ScrollMovementType : int32_t {
    Unrestricted,  // the content may move anywhere
    Elastic,       // it may be pulled past its edges and springs back
    Clamped,       // it never leaves its edges
};

// A scroll view: `content` moves inside `viewport` (the scroll view's own rectangle when no
// viewport is set), along the enabled axes, following drags and gliding on afterwards.
//
// Distances and the velocity are in viewport units (canvas units for a viewport at scale 1):
// a velocity of (0, -500) moves the content down 500 units a second. While it is dragged the
// velocity follows the pointer's speed; released, it keeps moving and slows down by the factor
// decelerationRate per second (inertia), stopping below 1 unit a second. Past an edge an
// elastic view springs back within about `elasticity` seconds, a clamped one stops at the edge.
// Content smaller than the viewport counts as viewport-sized, aligned by its pivot.
//
// The normalised position along an axis is 0 with the content's left (bottom) edge at the
// viewport's left (bottom) edge and 1 with its right (top) edge at the viewport's right (top)
// edge. Motion is applied in LateUpdate, with the real (unscaled) frame duration.
class ScrollRect : public Component, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    glm::vec2 GetVelocity() const { return velocity_; }
    void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    bool IsDragging() const { return dragging_; }

    glm::vec2 GetNormalizedPosition() {
        return {GetNormalizedPosition(0), GetNormalizedPosition(1)};
    }
    void SetNormalizedPosition(glm::vec2 position);
    float GetHorizontalNormalizedPosition() { return GetNormalizedPosition(0); }
    // Moves the content at once and stops its motion along that axis.
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(position, 0); }
    float GetVerticalNormalizedPosition() { return GetNormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(position, 1); }

    // Called with the normalised position after each frame in which the content moved.
    ListenerId AddListener(const Object& owner, std::function<void(glm::vec2)> listener) {
        return listeners_.Add(owner, std::move(listener));
    }
    void RemoveListener(ListenerId id) { listeners_.Remove(id); }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void Reflect(ClassBuilder<ScrollRect>& c) {
        c.Name("ScrollRect").Base<Component>();
        c.Field<&ScrollRect::content>("content");
        c.Field<&ScrollRect::viewport>("viewport");
        c.Field<&ScrollRect::horizontal>("horizontal");
        c.Field<&ScrollRect::vertical>("vertical");
        c.Field<&ScrollRect::movementType>("movementType");
        c.Field<&ScrollRect::elasticity>("elasticity");
        c.Field<&ScrollRect::inertia>("inertia");
        c.Field<&ScrollRect::decelerationRate>("decelerationRate");
    }

private:
    // The viewport and the content's bounds, in viewport units, and how content positions
    // (anchoredPosition, in the units of the content's parent) relate to them.
    struct Geometry {
        Rect view;
        Rect content;
        ScreenPlacement viewPlacement;
        glm::vec2 contentPerView{1.0f};   // content-parent units per viewport unit
        glm::vec2 contentAnchored{0.0f};  // the content's anchoredPosition
    };

    bool Measure(Geometry& out);
    float GetNormalizedPosition(int axis);
    void SetNormalizedPosition(float position, int axis);
    glm::vec2 EdgeOffset(const Geometry& g, glm::vec2 delta) const;
    bool AxisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }
    // Sets the content's anchoredPosition along the enabled axes; `current` is where it is.
    void MoveContentTo(glm::vec2 current, glm::vec2 anchoredPosition);

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};  // viewport units
    glm::vec2 contentStart_{0.0f};  // content anchoredPosition at the start of the drag
    glm::vec2 previousPosition_{0.0f};
    bool hasPrevious_ = false;
    ListenerList<glm::vec2> listeners_;
};

}  // namespace platform
