#include "dressup/StripPager.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

float StripPager::PageVelocity() {
    platform::ScrollRect* view = strip.Get();
    if (view == nullptr) {
        return 0.0f;
    }
    platform::RectTransform* port = view->viewport.Get();
    if (port == nullptr) {
        port = platform::FindComponent<platform::RectTransform>(view->GetGameObject());
    }
    if (port == nullptr) {
        return 0.0f;
    }
    const glm::vec2 size = port->GetSize();
    const float page = view->horizontal ? size.x : size.y;
    // A rate of 1 or more never slows the strip, and 0 stops it at once: a page is then one
    // nudge of the arrow.
    const float rate = view->decelerationRate;
    if (!(rate > 0.0f && rate < 1.0f) || !view->inertia) {
        return 0.0f;
    }
    return page * -std::log(rate);
}

void StripPager::AddPage(float direction) {
    platform::ScrollRect* view = strip.Get();
    if (view == nullptr) {
        platform::Log::ErrorF(
            "strip is not set in StripPager on object {}, so its arrows move "
            "the strip by a nudge only. Set it to the strip's scroll view",
            GetGameObject().GetName());
        return;
    }
    // The content moves against the direction of reading: forward is to the left (or up).
    const float extra = std::max(0.0f, PageVelocity() - nudge);
    glm::vec2 velocity = view->GetVelocity();
    if (view->horizontal) {
        velocity.x -= direction * extra;
    } else {
        velocity.y += direction * extra;
    }
    view->SetVelocity(velocity);
}

}  // namespace game
