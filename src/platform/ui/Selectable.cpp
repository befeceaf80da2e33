/*
 * Turns pointer events and the interactable flag into one of four states and shows it on the
 * target graphic as a tint or an override sprite. The pointer handlers only record two flags and
 * call the subclass hooks; the state is derived afresh from those flags whenever it is shown.
 * Enabling and each late update show it again, while disabling resets the flags and the graphic.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Image.h"

namespace platform {

// The order decides: a pressed widget also counts as highlighted, so Pressed must be tested first.
// With the button held but the pointer moved off, the result is Normal.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (IsPressed()) {
        return SelectionState::Pressed;
    }
    if (IsHighlighted()) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (CurrentState()) {
        case SelectionState::Disabled:
            return disabledColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Normal:
            break;
    }
    return normalColor;
}

void Selectable::ShowState() {
    // Recorded before the null check, so ShownState stays current without a graphic.
    shownState_ = CurrentState();
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    // White replaces a tint left from before the transition was changed.
    graphic->stateTint = transition == Transition::ColorTint ? CurrentTint() : Color::White();
    if (!graphic->GetClass().IsA(ClassOf<Image>())) {
        return;
    }
    // Left empty for Normal and for other transitions, which removes an earlier state's sprite.
    Ref<Sprite> shown;
    if (transition == Transition::SpriteSwap) {
        switch (shownState_) {
            case SelectionState::Highlighted:
                shown = highlightedSprite;
                break;
            case SelectionState::Pressed:
                shown = pressedSprite;
                break;
            case SelectionState::Disabled:
                shown = disabledSprite;
                break;
            case SelectionState::Normal:
                break;
        }
    }
    static_cast<Image*>(graphic)->overrideSprite = shown;
}

void Selectable::ClearShownState() {
    shownState_ = SelectionState::Normal;
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    graphic->stateTint = Color::White();
    if (graphic->GetClass().IsA(ClassOf<Image>())) {
        static_cast<Image*>(graphic)->overrideSprite = Ref<Sprite>();
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    // Recorded even while not interactable, so a widget enabled for interaction mid-press shows
    // Pressed.
    pointerDown_ = true;
    if (IsInteractable()) {
        Pressed(eventData);
    }
    ShowState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    pointerDown_ = false;
    if (IsInteractable()) {
        Released(eventData);
    }
    ShowState();
}

void Selectable::OnPointerClick(PointerEventData& eventData) {
    if (IsInteractable()) {
        Clicked(eventData);
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ShowState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ShowState();
}

void Selectable::OnEnable() {
    ShowState();
}

void Selectable::LateUpdate() {
    ShowState();
}

// A widget that is switched off (or whose object is) leaves its graphic as it found it, as
// the graphic may go on being shown.
void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    // ShowState would pick Disabled for a switched-off widget.
    ClearShownState();
}

}  // namespace platform
