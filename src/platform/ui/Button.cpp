#include "platform/ui/Button.h"

namespace platform {

void Button::Press() {
    if (!IsInteractable()) {
        return;
    }
    // A copy: a listener may change the list (or destroy this button's object, which frees
    // nothing before the end of the frame).
    std::vector<MethodCall> calls = onClick;
    for (const MethodCall& call : calls) {
        call.Invoke();
    }
    listeners_.Invoke();
}

}  // namespace platform
