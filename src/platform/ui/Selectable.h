#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace platform {

// The common part of pressable widgets: whether they react at all, and the pointer state the
// renderer shows through the tint of targetGraphic.
class Selectable : public Component, public PointerPressHandler, public PointerHoverHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by CurrentTint()
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Reacts to the pointer: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Pressed and the pointer still over it.
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    bool IsHighlighted() const { return pointerInside_; }
    Color CurrentTint() const;

    // The event system's calls; subclasses react through Pressed, Released and Clicked.
    void OnPointerDown(PointerEventData& eventData) final;
    void OnPointerUp(PointerEventData& eventData) final;
    void OnPointerClick(PointerEventData& eventData) final;
    void OnPointerEnter(PointerEventData& eventData) final;
    void OnPointerExit(PointerEventData& eventData) final;

    void OnDisable() override;

    static void Reflect(ClassBuilder<Selectable>& c) {
        c.Name("Selectable").Base<Component>();
        c.Field<&Selectable::interactable>("interactable");
        c.Field<&Selectable::targetGraphic>("targetGraphic");
        c.Field<&Selectable::normalColor>("normalColor");
        c.Field<&Selectable::highlightedColor>("highlightedColor");
        c.Field<&Selectable::pressedColor>("pressedColor");
        c.Field<&Selectable::disabledColor>("disabledColor");
    }

protected:
    // Called only while interactable.
    virtual void Pressed(PointerEventData& eventData) { (void)eventData; }
    virtual void Released(PointerEventData& eventData) { (void)eventData; }
    virtual void Clicked(PointerEventData& eventData) { (void)eventData; }

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace platform
