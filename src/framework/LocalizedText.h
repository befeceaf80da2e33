#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

// Puts the translation of `term` (Localization/Translations.json, in the player's language)
// into the Text beside it when it wakes, so that a label of the scene speaks the player's
// language. A term the translations lack shows its own name and logs one line, as every
// translation does.
class LocalizedText : public platform::Component {
public:
    std::string term;

    void Awake() override;

    static void Reflect(platform::ClassBuilder<LocalizedText>& c) {
        c.Name("LocalizedText").Base<platform::Component>();
        c.Field<&LocalizedText::term>("term");
    }
};

}  // namespace game
