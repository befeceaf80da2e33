#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

// Something an interface draws in its rectangle (images, texts). Graphics are drawn in
// hierarchy order, later siblings over earlier ones and children over their parents; only
// graphics that are raycast targets take part in hit tests.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The tint a pressable widget's state lays over `color` (white: none). Drawing multiplies
    // the two; set by the widget, never saved.
    Color stateTint = Color::White();

    // What is drawn: `color` times `stateTint`.
    Color DrawnColor() const;

    void Awake() override;

    static void Reflect(ClassBuilder<Graphic>& c) {
        c.Name("Graphic").Base<Component>();
        c.Field<&Graphic::color>("color");
        c.Field<&Graphic::raycastTarget>("raycastTarget");
        c.Field<&Graphic::stateTint>("stateTint").NotSaved();
    }
};

}  // namespace platform
