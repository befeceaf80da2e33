/*
 * Tracks whether the pointer is down and inside, derives the tint from that, and passes presses on
 * to subclasses only while interactable.
 */
#include "platform/ui/Selectable.h"

namespace platform {

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) {
        return disabledColor;
    }
    // Tested before highlighting, because a pressed widget also counts as highlighted.
    if (IsPressed()) {
        return pressedColor;
    }
    if (IsHighlighted()) {
        return highlightedColor;
    }
    return normalColor;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    // Recorded even when not interactable, keeping the state true if that changes mid-press.
    pointerDown_ = true;
    if (IsInteractable()) {
        Pressed(eventData);
    }
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    pointerDown_ = false;
    if (IsInteractable()) {
        Released(eventData);
    }
}

void Selectable::OnPointerClick(PointerEventData& eventData) {
    if (IsInteractable()) {
        Clicked(eventData);
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
}

}  // namespace platform
