/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track in FollowPointer, and value changes from input or setters
 * meet in Set, which clamps, redraws and then notifies. OnEnable bypasses Set so that a loaded
 * value is corrected without notifying.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

RectTransform* ContainerOf(const Ref<RectTransform>& rect) {
    RectTransform* r = rect.Get();
    if (r == nullptr) {
        return nullptr;
    }
    GameObject* parent = r->GetGameObject().GetParent();
    return parent != nullptr ? FindComponent<RectTransform>(*parent) : nullptr;
}

}  // namespace

float Slider::ClampValue(float value) const {
    // Sorting the limits lets minValue exceed maxValue, which std::clamp would not allow. NaN
    // becomes the lower limit.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float value, Notify notify) {
    float clamped = ClampValue(value);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify == Notify::Nobody) {
        return;
    }
    // Iterates over a copy, since an invoked method may change onValueChanged. Passing clamped
    // gives every receiver the same number even if one of them sets the slider again.
    std::vector<MethodCall> calls = onValueChanged;
    for (const MethodCall& call : calls) {
        call.Invoke(MethodArgument{clamped});
    }
    listeners_.Invoke(clamped);
}

void Slider::SetMinValue(float minValue) {
    if (minValue == minValue_) {
        return;
    }
    minValue_ = minValue;
    Set(value_, Notify::Listeners);
    // Set returns early when the value survives the new range, yet its fraction still changes: 5
    // in 0..10 sits at 0.5, but in 0..20 at 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float maxValue) {
    if (maxValue == maxValue_) {
        return;
    }
    maxValue_ = maxValue;
    Set(value_, Notify::Listeners);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    if (wholeNumbers == wholeNumbers_) {
        return;
    }
    wholeNumbers_ = wholeNumbers;
    Set(value_, Notify::Listeners);
    UpdateVisuals();
}

float Slider::GetNormalizedValue() const {
    float range = maxValue_ - minValue_;
    if (range == 0.0f) {
        return 0.0f;
    }
    return std::clamp((GetValue() - minValue_) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    value_ = ClampValue(value_);
    UpdateVisuals();
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        if (Reversed()) {
            // A reversed fill grows from the far end: at n = 0.3 it spans 0.7 to 1.
            lo[axis] = 1.0f - n;
        } else {
            hi[axis] = n;
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f);
        glm::vec2 hi(1.0f);
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::Pressed(PointerEventData& eventData) {
    grabOffset_ = glm::vec2(0.0f);
    if (RectTransform* handle = handleRect.Get()) {
        Rect handleRect = handle->GetScreenRect();
        if (handleRect.Contains(eventData.position)) {
            // FollowPointer subtracts this offset, so the handle does not jump to centre itself
            // under the pointer.
            grabOffset_ = eventData.position - handleRect.Center();
            return;  // grabbed the handle: the value stays until the pointer moves
        }
    }
    FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;  // a slider follows the finger from the first pixel
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) {
        FollowPointer(eventData);
    }
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    // The track is the handle's parent, or the fill's parent if there is none.
    RectTransform* container = ContainerOf(handleRect);
    if (container == nullptr) {
        container = ContainerOf(fillRect);
    }
    if (container == nullptr) {
        return;
    }
    const int axis = Axis();
    Rect area = container->GetScreenRect();
    float length = area.Size()[axis];
    if (length <= 0.0f) {
        return;
    }
    // On a track starting at 100 with length 200, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    float along = (eventData.position - grabOffset_)[axis] - area.Min()[axis];
    float t = std::clamp(along / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

}  // namespace platform
