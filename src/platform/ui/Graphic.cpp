/*
 * Multiplies colour and tint channel by channel, alpha included, and calls EnsureRectTransform on
 * its object in Awake.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace platform {

Color Graphic::DrawnColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a};
}

void Graphic::Awake() {
    EnsureRectTransform(GetGameObject()).ForgetComponents();
}

}  // namespace platform
