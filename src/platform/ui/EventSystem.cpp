/*
 * Turns a frame's touches or mouse state into press, hover, click and drag calls on interface
 * components. In the world's current system, Update feeds each pointer through Press, Move and
 * Release, which find the topmost hit, update the hover and call handlers found by walking up from
 * the object that was hit. What a pointer pressed, drags and hovers is kept between frames in
 * pointers_ as Refs and looked up again before later calls, because a handler may disable or
 * destroy its component. Disabling the system while handlers run only sets a flag, and Update
 * cancels the pointers afterwards.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiTraversal.h"

namespace platform {

namespace {

// The nearest active and enabled component at or above `object` that handles H.
template <typename H>
Component* FindHandler(GameObject* object) {
    // A disabled handler does not end the search: the walk goes on to the parent. A null object
    // gives null at once.
    for (GameObject* o = object; o != nullptr; o = o->GetParent()) {
        if (H* handler = o->GetComponent<H>()) {
            // The handler interfaces do not derive from Component, so this casts across to the
            // component that implements them.
            Component* component = dynamic_cast<Component*>(handler);
            if (component != nullptr && component->IsActiveAndEnabled()) {
                return component;
            }
        }
    }
    return nullptr;
}

// The handler behind a remembered component, if it may still receive events.
template <typename H>
H* Live(const Ref<Component>& ref) {
    Component* component = ref.Get();
    if (component == nullptr || !component->IsActiveAndEnabled()) {
        return nullptr;
    }
    return dynamic_cast<H*>(component);
}

// For a component FindHandler has returned within the same call, so its state is not checked
// again; Live is for one remembered from earlier.
template <typename H>
H* As(Component* component) {
    return component != nullptr ? dynamic_cast<H*>(component) : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current(const World& world) {
    const UiRegistry* registry = UiRegistry::Find(world);
    if (registry == nullptr) {
        return nullptr;
    }
    for (const Ref<EventSystem>& ref : registry->EventSystems()) {
        EventSystem* system = ref.Get();
        if (system != nullptr && system->IsActiveAndEnabled()) {
            return system;
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    UiRegistry::Add(GetWorld(), *this);
}

void EventSystem::OnDisable() {
    UiRegistry::Remove(GetWorld(), *this);
    // Presses in progress end without a click, so that no button stays pressed.
    if (processing_) {
        // Update's callers up the stack still hold references into pointers_, which emptying the
        // list now would leave dangling.
        cancelAfterProcessing_ = true;
    } else {
        CancelAll();
    }
}

// ---- hit tests ------------------------------------------------------------------------------

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    if (const UiRegistry* registry = UiRegistry::Find(GetWorld())) {
        for (const Ref<GraphicRaycaster>& ref : registry->Raycasters()) {
            if (GraphicRaycaster* raycaster = ref.Get()) {
                raycaster->Raycast(screenPoint, results);
            }
        }
    }
    // Each raycaster orders only its own hits, so the joined list needs sorting across layers.
    SortHits(results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<RaycastResult> results;
    RaycastAll(screenPoint, results);
    return results;
}

void EventSystem::SortHits(std::vector<RaycastResult>& results) {
    if (results.size() < 2) {
        return;
    }
    // Layers are ranked once: sortingOrder first, hierarchy order among equals. Most frames
    // see one layer, and then no ranking is needed.
    layerRanks_.clear();
    for (const RaycastResult& r : results) {
        Handle layer = r.sortingCanvas.GetHandle();
        auto known = std::find_if(layerRanks_.begin(), layerRanks_.end(),
                                  [&](const auto& entry) { return entry.first == layer; });
        if (known == layerRanks_.end()) {
            // Rank 0 is a placeholder that stays when there is a single layer; then depth alone
            // decides.
            layerRanks_.emplace_back(layer, 0);
        }
    }
    if (layerRanks_.size() > 1) {
        std::vector<Canvas*> layers;
        for (const RaycastResult& r : results) {
            Canvas* canvas = r.sortingCanvas.Get();
            if (std::find(layers.begin(), layers.end(), canvas) == layers.end()) {
                layers.push_back(canvas);
            }
        }
        std::sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortingOrder != b->sortingOrder) {
                return a->sortingOrder < b->sortingOrder;
            }
            return IsBeforeInHierarchy(a->GetGameObject(), b->GetGameObject());
        });
        // A layer's rank is its place in the back-to-front list: sorting orders 0 and 5 give ranks
        // 0 and 1, and hits of rank 1 come first in the results.
        for (auto& [handle, rank] : layerRanks_) {
            for (size_t i = 0; i < layers.size(); ++i) {
                if (layers[i]->GetHandle() == handle) {
                    rank = static_cast<int>(i);
                }
            }
        }
    }
    auto rankOf = [&](const RaycastResult& r) {
        Handle layer = r.sortingCanvas.GetHandle();
        for (const auto& [handle, rank] : layerRanks_) {
            if (handle == layer) {
                return rank;
            }
        }
        return 0;
    };
    std::sort(results.begin(), results.end(), [&](const RaycastResult& a, const RaycastResult& b) {
        int rankA = rankOf(a);
        int rankB = rankOf(b);
        if (rankA != rankB) {
            return rankA > rankB;
        }
        return a.depth > b.depth;
    });
}

RaycastResult EventSystem::TopHit(glm::vec2 screenPoint) {
    RaycastAll(screenPoint, hits_);
    // With no hit, the default result has no object, so the handler searches that start from it
    // find nothing.
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

bool EventSystem::IsPointerOverGameObject(int64_t pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.data.pointerId == pointerId) {
            // An object destroyed since the hit test no longer counts, and a pointer id not in the
            // list gives false.
            return p.data.pointerCurrentRaycast.IsValid();
        }
    }
    return false;
}

// ---- the frame ------------------------------------------------------------------------------

void EventSystem::Update() {
    if (Current(GetWorld()) != this) {
        return;
    }
    const Input* input = GetWorld().ServiceFor<Input>(*this);
    if (input == nullptr) {
        return;
    }
    processing_ = true;
    ProcessTouches(*input);
    if (input->TouchCount() == 0) {
        ProcessMouse(*input);
    }
    processing_ = false;
    if (cancelAfterProcessing_) {
        cancelAfterProcessing_ = false;
        CancelAll();
    }
}

size_t EventSystem::PointerIndex(int64_t id, glm::vec2 position) {
    for (size_t i = 0; i < pointers_.size(); ++i) {
        if (pointers_[i].data.pointerId == id) {
            return i;
        }
    }
    Pointer& p = pointers_.emplace_back();
    p.data.pointerId = id;
    // Starting at the current position makes the first delta zero instead of a jump from the
    // origin.
    p.data.position = position;
    return pointers_.size() - 1;
}

void EventSystem::ProcessTouches(const Input& input) {
    // Clearing the marks first lets the sweep below tell the fingers reported this frame from
    // those that vanished.
    for (Pointer& p : pointers_) {
        p.seen = false;
    }
    for (const Touch& touch : input.Touches()) {
        // An index, not a reference: a new finger may grow the list.
        size_t index = PointerIndex(touch.fingerId, touch.position);
        pointers_[index].seen = true;
        PointerEventData& data = pointers_[index].data;
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(data, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (data.pressed) {
                    Move(data, touch.position);
                } else {
                    Press(data, touch.position);  // a finger whose press we never saw
                }
                break;
            case TouchPhase::Ended:
                Move(data, touch.position);
                Release(data, false);
                break;
            case TouchPhase::Canceled:
                // No Move comes first: a canceled touch ends where it was last seen and never
                // clicks.
                Release(data, true);
                break;
        }
        // A handler disabled this system. The remaining touches and the sweep are skipped, since
        // Update empties the whole list next.
        if (cancelAfterProcessing_) {
            return;
        }
    }
    // Fingers that ended, and any that vanished without an end, leave the list.
    for (Pointer& p : pointers_) {
        if (p.data.pointerId != kMousePointerId && !p.seen && p.data.pressed) {
            Release(p.data, true);
        }
    }
    // Release has already sent these fingers their last events, so they can be dropped. The mouse
    // stays, because it hovers without being pressed.
    std::erase_if(pointers_, [](const Pointer& p) {
        return p.data.pointerId != kMousePointerId && (!p.seen || !p.data.pressed);
    });
}

void EventSystem::ProcessMouse(const Input& input) {
    glm::vec2 position(input.MousePosition());
    PointerEventData& data = pointers_[PointerIndex(kMousePointerId, position)].data;
    if (input.GetMouseButtonDown(MouseButton::Primary)) {
        Press(data, position);
    } else if (input.GetMouseButtonUp(MouseButton::Primary)) {
        // Moving first brings the current hit up to date, which Release compares with the press to
        // decide on a click.
        Move(data, position);
        Release(data, false);
    } else {
        Move(data, position);
    }
}

void EventSystem::Press(PointerEventData& pointer, glm::vec2 position) {
    pointer.delta = position - pointer.position;
    pointer.position = position;
    pointer.pressPosition = position;
    pointer.pressed = true;
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    // Set again before OnInitializePotentialDrag runs, so a handler that clears it does so for
    // this press only.
    pointer.useDragThreshold = true;
    RaycastResult hit = TopHit(position);
    pointer.pointerCurrentRaycast = hit;
    pointer.pointerPressRaycast = hit;
    GameObject* over = hit.gameObject.Get();
    UpdateHover(pointer, over);

    Component* press = FindHandler<PointerPressHandler>(over);
    pointer.pointerPress = Ref<Component>(press);
    if (auto* handler = As<PointerPressHandler>(press)) {
        handler->OnPointerDown(pointer);
    }
    // Searched separately from the press handler: a button inside a scroll view can take the press
    // while the view above it takes the drag.
    Component* drag = FindHandler<DragHandler>(over);
    pointer.pointerDrag = Ref<Component>(drag);
    if (auto* handler = As<DragHandler>(drag)) {
        handler->OnInitializePotentialDrag(pointer);
    }
}

void EventSystem::Move(PointerEventData& pointer, glm::vec2 position) {
    pointer.delta = position - pointer.position;
    pointer.position = position;
    pointer.pointerCurrentRaycast = TopHit(position);
    UpdateHover(pointer, pointer.pointerCurrentRaycast.gameObject.Get());
    if (!pointer.pressed) {
        return;
    }
    if (!pointer.dragging) {
        auto* drag = Live<DragHandler>(pointer.pointerDrag);
        glm::vec2 moved = position - pointer.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a root. With threshold 10, a move of (6, 8) gives 100, which is
        // not below 100, so the drag starts; (6, 7) gives 85 and waits. The distance is measured
        // from the press, so slow movement adds up over frames.
        if (drag == nullptr ||
            (pointer.useDragThreshold && glm::dot(moved, moved) < threshold * threshold)) {
            return;
        }
        drag->OnBeginDrag(pointer);
        pointer.dragging = true;
        // Dragging takes the press away from a button under the pointer: no click follows.
        if (pointer.pointerPress != pointer.pointerDrag) {
            if (auto* press = Live<PointerPressHandler>(pointer.pointerPress)) {
                press->OnPointerUp(pointer);
            }
            pointer.pointerPress = nullptr;
            pointer.eligibleForClick = false;
        }
    }
    // Also reached in the frame the drag begins, so OnBeginDrag is followed by OnDrag at once if
    // the pointer moved in that frame.
    if (pointer.delta != glm::vec2(0.0f)) {
        if (auto* drag = Live<DragHandler>(pointer.pointerDrag)) {
            drag->OnDrag(pointer);
        }
    }
}

void EventSystem::Release(PointerEventData& pointer, bool canceled) {
    // Taken before OnPointerUp runs, to be compared with the handler now under the pointer.
    Component* pressed = pointer.pointerPress.Get();
    if (auto* handler = Live<PointerPressHandler>(pointer.pointerPress)) {
        handler->OnPointerUp(pointer);
    }
    Component* clickTarget =
        FindHandler<PointerPressHandler>(pointer.pointerCurrentRaycast.gameObject.Get());
    if (!canceled && pointer.eligibleForClick && pressed != nullptr && pressed == clickTarget) {
        // Looked up again because OnPointerUp may have disabled or destroyed the component.
        if (auto* handler = Live<PointerPressHandler>(pointer.pointerPress)) {
            handler->OnPointerClick(pointer);
        }
    }
    if (pointer.dragging) {
        if (auto* drag = Live<DragHandler>(pointer.pointerDrag)) {
            drag->OnEndDrag(pointer);
        }
    }
    // Cleared only after the calls above, so handlers still see the state of the press that is
    // ending.
    pointer.pressed = false;
    pointer.dragging = false;
    pointer.eligibleForClick = false;
    pointer.pointerPress = nullptr;
    pointer.pointerDrag = nullptr;
    if (pointer.pointerId != kMousePointerId) {
        UpdateHover(pointer, nullptr);  // a lifted finger is over nothing
    }
}

void EventSystem::UpdateHover(PointerEventData& pointer, GameObject* over) {
    Component* target = FindHandler<PointerHoverHandler>(over);
    // Compares handlers, not hit objects: moving between two children of one hover handler sends
    // neither exit nor enter.
    if (target == pointer.pointerEnter.Get()) {
        return;
    }
    if (auto* old = Live<PointerHoverHandler>(pointer.pointerEnter)) {
        old->OnPointerExit(pointer);
    }
    // Stored before OnPointerEnter, so the handler finds itself in pointerEnter; the old handler's
    // exit has already been sent.
    pointer.pointerEnter = Ref<Component>(target);
    if (auto* handler = As<PointerHoverHandler>(target)) {
        handler->OnPointerEnter(pointer);
    }
}

void EventSystem::CancelAll() {
    // Working on a list of its own keeps the loop valid whatever the handlers do to pointers_,
    // which is already empty when they run.
    std::vector<Pointer> pointers = std::move(pointers_);
    pointers_.clear();
    for (Pointer& p : pointers) {
        if (p.data.pressed) {
            Release(p.data, true);
        }
        // Release ends the hover only for fingers, so this ends the mouse's; for a released finger
        // there is nothing left to exit.
        UpdateHover(p.data, nullptr);
    }
}

}  // namespace platform
