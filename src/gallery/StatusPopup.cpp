/*
 * Opens a message popup and fills in its text.
 */
#include "gallery/StatusPopup.h"

#include "platform/ui/Text.h"

namespace game {

void ShowStatusPopup(platform::GameObject* popup, const std::string& message) {
    if (popup == nullptr) {
        return;
    }
    // Comes first because the text search skips inactive children.
    popup->SetActive(true);
    if (auto* text = popup->GetComponentInChildren<platform::Text>()) {
        text->text = message;
    }
}

}  // namespace game
