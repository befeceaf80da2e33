/*
 * Fills the Text on the same object with the translation of its term when the component wakes.
 */
#include "framework/LocalizedText.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace game {

void LocalizedText::Awake() {
    platform::Text* label = GetGameObject().GetComponent<platform::Text>();
    if (label == nullptr) {
        platform::Log::ErrorF(
            "LocalizedText on \"{}\": there is no Text beside it to put the term \"{}\" into",
            GetGameObject().GetName(), term);
        // Without a Text the term is only logged, and no translation is looked up.
        return;
    }
    label->text = platform::Localization::TranslationOf(GetWorld(), term);
}

}  // namespace game
