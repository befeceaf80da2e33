/*
 * Turns the pointer state of each frame into a press, drag or tap, and tests against the interface
 * at the moment an event is due. Awake fixes the tolerance first, since both input paths measure
 * against it. Update then takes one path per frame, touch or mouse. The two share the press start,
 * the last position and the dragging flag, so a press must set all three before later frames can
 * be judged.
 */
#include "framework/TouchScreen.h"

#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiLayout.h"

namespace game {

using platform::EventSystem;
using platform::GraphicRaycaster;
using platform::Input;
using platform::MouseButton;
using platform::Touch;
using platform::TouchPhase;

namespace {

// The nearest whole pixel, halves to the even neighbour (the default rounding mode), kept
// within the threshold's range.
int32_t DragThresholdFor(float tolerancePixels) {
    // NaN fails both range comparisons below, and casting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(tolerancePixels)) {
        return 0;
    }
    // A double holds both int32 limits exactly, while a float would round the upper one out of
    // range. A tolerance of 12.5 gives 12, and 13.5 gives 14.
    const double rounded = std::nearbyint(static_cast<double>(tolerancePixels));
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded < lowest ? lowest : rounded > highest ? highest : rounded);
}

glm::vec3 OnScreen(glm::vec2 position) {
    return glm::vec3(position, 0.0f);
}

}  // namespace

void TouchScreen::Awake() {
    platform::Canvas* canvas = rootUICanvas.Get();
    if (canvas == nullptr) {
        platform::Log::ErrorF(
            "rootUICanvas is not set in {}, so the tap tolerance is not scaled and no touch "
            "counts as over the interface. Set it to the interface's root canvas in the Inspector",
            PrintScriptLocation());
    } else {
        if (platform::FindComponent<GraphicRaycaster>(canvas->GetGameObject()) == nullptr) {
            platform::Log::ErrorF(
                "rootUICanvas of {} has no GraphicRaycaster, so no touch counts as over the "
                "interface. Add one to the object {}",
                PrintScriptLocation(), canvas->GetGameObject().GetName());
        }
        // Scaled in place: 10 at a scale factor of 1.5 becomes 15. Running this twice would scale
        // twice.
        tapTolerancePixels *= canvas->GetScaleFactor();
    }
    // Also without a canvas: buttons and scroll views must agree with this component about
    // where a drag begins, whatever the tolerance is.
    const int32_t threshold = DragThresholdFor(tapTolerancePixels);
    // Reaches the event systems found at this moment; one created later is not given the threshold
    // here.
    for (EventSystem* eventSystem : GetWorld().FindObjectsOfType<EventSystem>()) {
        eventSystem->pixelDragThreshold = threshold;
    }
}

void TouchScreen::Update() {
    const Input* input = GetWorld().ServiceFor<Input>(*this);
    if (input == nullptr) {
        return;
    }
    if (input->TouchCount() > 0) {
        // A copy: a handler may change what the input holds.
        const Touch touch = input->GetTouch(0);
        UpdateTouch(touch);
    } else {
        UpdateMouse(*input);
    }
}

void TouchScreen::UpdateTouch(const Touch& touch) {
    const glm::vec3 position = OnScreen(touch.position);
    switch (touch.phase) {
        case TouchPhase::Began:
            // Set before the event and also for a press over the interface, so such a press can
            // still become a drag.
            vTouchStart = position;
            vTouchLastPos = position;
            bIsDragging = false;
            if (!IsPointOverUIObject(touch.position)) {
                OnTouchDownEvent.Raise(position);
            }
            break;
        case TouchPhase::Moved:
            // Tested only until the drag begins, so a finger that returns close to its start goes
            // on dragging.
            if (!bIsDragging && IsBeyondTolerance(position)) {
                bIsDragging = true;
            }
            if (bIsDragging) {
                // With tolerance 10, a touch going from x = 100 to 106 and then 112 raises its
                // first step as 6, because 106 was stored without an event.
                OnDragEvent.Raise(position - vTouchLastPos, position);
            }
            vTouchLastPos = position;
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            if (!IsPointOverUIObject(touch.position)) {
                OnTouchUpEvent.Raise(position);
            }
            if (bIsDragging) {
                // The drag's last step is raised wherever it ends, over the interface or not.
                bIsDragging = false;
                // Listeners already see bIsDragging as false here. The step is zero when the
                // finger lifts where it last moved.
                OnDragEvent.Raise(position - vTouchLastPos, position);
            } else if (!IsPointOverUIObject(touch.position)) {
                OnTapEvent.Raise(position);
            }
            break;
        case TouchPhase::Canceled:
            // A drag cut off this way gets no final step.
            bIsDragging = false;
            if (!IsPointOverUIObject(touch.position)) {
                OnCanceledTapEvent.Raise();
            }
            break;
    }
}

void TouchScreen::UpdateMouse(const Input& input) {
    const glm::vec3 position = input.MousePosition();
    // The first true branch wins, so the frame of the press raises no drag.
    if (input.GetMouseButtonDown(MouseButton::Primary)) {
        vTouchStart = position;
        vTouchLastPos = position;
        bIsDragging = false;
        if (!IsPointerOverUIObject()) {
            OnTouchDownEvent.Raise(position);
        }
    } else if (input.GetMouseButton(MouseButton::Primary)) {
        if (!bIsDragging) {
            // Within the tolerance the last position stays at the press, so the first drag
            // step covers the whole movement.
            if (!IsBeyondTolerance(position)) {
                return;
            }
            bIsDragging = true;
        }
        // Raised on every held frame once dragging, with a zero step while the mouse rests.
        OnDragEvent.Raise(position - vTouchLastPos, position);
        vTouchLastPos = position;
    } else if (input.GetMouseButtonUp(MouseButton::Primary)) {
        if (!IsPointerOverUIObject()) {
            OnTouchUpEvent.Raise(position);
        }
        // Asked again: a touch-up handler may have changed the interface.
        const bool wasDragging = bIsDragging;
        const bool overInterface = IsPointerOverUIObject();
        if (!wasDragging && !overInterface) {
            OnTapEvent.Raise(position);
        }
        if (wasDragging && !overInterface) {
            OnDragEvent.Raise(position - vTouchLastPos, position);
        }
        // Cleared last, so handlers of the final mouse step still see the drag as on, unlike those
        // of a touch.
        bIsDragging = false;
    }
}

bool TouchScreen::IsBeyondTolerance(glm::vec3 position) const {
    const glm::vec3 moved = position - vTouchStart;
    // Compares squares to spare a root. The limit itself still counts as a tap: with tolerance 10,
    // a move of (6, 8) gives 100 > 100, which is false.
    return glm::dot(moved, moved) > tapTolerancePixels * tapTolerancePixels;
}

bool TouchScreen::IsPointOverUIObject(glm::vec2 screenPosition) {
    platform::Canvas* canvas = rootUICanvas.Get();
    if (canvas == nullptr) {
        return false;
    }
    auto* raycaster = platform::FindComponent<GraphicRaycaster>(canvas->GetGameObject());
    if (raycaster == nullptr) {
        return false;
    }
    // Results of the previous test would otherwise count as hits of this one.
    hits.clear();
    raycaster->Raycast(screenPosition, hits);
    return !hits.empty();
}

bool TouchScreen::IsPointerOverUIObject() {
    EventSystem* eventSystem = EventSystem::Current(GetWorld());
    const Input* input = GetWorld().ServiceFor<Input>(*this);
    // Without either one the mouse counts as off the interface, so its events go through.
    if (eventSystem == nullptr || input == nullptr) {
        return false;
    }
    const glm::vec3 mouse = input->MousePosition();
    eventSystem->RaycastAll(glm::vec2(mouse.x, mouse.y), hits);
    return !hits.empty();
}

}  // namespace game
