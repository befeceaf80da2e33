/*
 * Registrations hold the pass's list only weakly, so resetting one after the pass has gone finds
 * no list and merely clears its own fields.
 */
#include "platform/render/Overlay.h"

#include <algorithm>

namespace platform {

void OverlayPass::Registration::Reset() {
    if (std::shared_ptr<std::vector<Overlay*>> list = list_.lock()) {
        std::erase(*list, overlay_);
    }
    list_.reset();
    overlay_ = nullptr;
}

OverlayPass::Registration OverlayPass::Add(Overlay& overlay) {
    overlays_->push_back(&overlay);
    Registration registration;
    registration.list_ = overlays_;
    registration.overlay_ = &overlay;
    return registration;
}

}  // namespace platform
