#include "platform/ui/GUI.h"

namespace platform {

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (drawList_ != nullptr) {
        drawList_->AddLabel(position, text, style);
    }
}

}  // namespace platform
