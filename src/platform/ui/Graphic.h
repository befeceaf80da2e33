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

    void Awake() override;

    static void Reflect(ClassBuilder<Graphic>& c) {
        c.Name("Graphic").Base<Component>();
        c.Field<&Graphic::color>("color");
        c.Field<&Graphic::raycastTarget>("raycastTarget");
    }
};

}  // namespace platform
