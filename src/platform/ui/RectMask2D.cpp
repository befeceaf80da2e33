/*
 * Waking ensures a RectTransform and voids its remembered parts, so the next GetParts finds this
 * mask.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void RectMask2D::Awake() {
    EnsureRectTransform(GetGameObject()).ForgetComponents();
}

}  // namespace platform
