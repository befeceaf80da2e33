/*
 * Waking gives the object a RectTransform if needed and makes its next GetParts search again, so
 * this graphic is found.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::Awake() {
    EnsureRectTransform(GetGameObject()).ForgetComponents();
}

}  // namespace platform
