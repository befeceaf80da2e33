#pragma once

#include <cstdint>

#include "platform/assets/Sprite.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace platform {

// How a pressable widget shows its state on targetGraphic.
enum class Transition : int32_t {
    None,        // it does not
    ColorTint,   // the state's colour tints the graphic
    SpriteSwap,  // the state's sprite replaces the image's own (normal shows its own)
};

// What a pressable widget shows.
enum class SelectionState : int32_t { Normal, Highlighted, Pressed, Disabled };

// The common part of pressable widgets: whether they react at all, and the pointer state they
// show on targetGraphic, through a tint or a sprite (`transition`).
class Selectable : public Component, public PointerPressHandler, public PointerHoverHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // shows the state
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // For SpriteSwap; an unset one shows the image's own sprite.
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> disabledSprite;

    // Reacts to the pointer: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Pressed and the pointer still over it.
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    bool IsHighlighted() const { return pointerInside_; }
    SelectionState CurrentState() const;
    // The state targetGraphic shows now (Normal while the widget is switched off).
    SelectionState ShownState() const { return shownState_; }
    // The colour of the current state (whatever the transition).
    Color CurrentTint() const;

    // The event system's calls; subclasses react through Pressed, Released and Clicked.
    void OnPointerDown(PointerEventData& eventData) final;
    void OnPointerUp(PointerEventData& eventData) final;
    void OnPointerClick(PointerEventData& eventData) final;
    void OnPointerEnter(PointerEventData& eventData) final;
    void OnPointerExit(PointerEventData& eventData) final;

    void OnEnable() override;
    // Shows a change of `interactable` made by code in the same frame.
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<Selectable>& c) {
        c.Name("Selectable").Base<Component>();
        c.Field<&Selectable::interactable>("interactable");
        c.Field<&Selectable::targetGraphic>("targetGraphic");
        c.Field<&Selectable::transition>("transition");
        c.Field<&Selectable::normalColor>("normalColor");
        c.Field<&Selectable::highlightedColor>("highlightedColor");
        c.Field<&Selectable::pressedColor>("pressedColor");
        c.Field<&Selectable::disabledColor>("disabledColor");
        c.Field<&Selectable::highlightedSprite>("highlightedSprite");
        c.Field<&Selectable::pressedSprite>("pressedSprite");
        c.Field<&Selectable::disabledSprite>("disabledSprite");
        c.Field<&Selectable::shownState_>("shownState").NotSaved();
    }

protected:
    // Called only while interactable.
    virtual void Pressed(PointerEventData& eventData) { (void)eventData; }
    virtual void Released(PointerEventData& eventData) { (void)eventData; }
    virtual void Clicked(PointerEventData& eventData) { (void)eventData; }

private:
    // Puts the current state on targetGraphic; `cleared` takes every trace of it off.
    void ShowState();
    void ClearShownState();

    bool pointerDown_ = false;
    bool pointerInside_ = false;
    SelectionState shownState_ = SelectionState::Normal;  // what targetGraphic shows
};

}  // namespace platform
