#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// A doll card of the doll-selection panel. Opening a card plays its open animation (animator
// flag "Opened") and its sound, and closes the card opened before, so that at most one card
// shows as open.
class AnimDollSelection : public platform::Component {
public:
    // Set when this card is opened; nothing sets it back.
    bool open = false;
    // The card opened last, for the whole run; ignored once its object is gone.
    static inline platform::Ref<platform::GameObject> openglass;

    // The card's button handler.
    void OpenDoll();

    static void Reflect(platform::ClassBuilder<AnimDollSelection>& c) {
        c.Name("AnimDollSelection").Base<platform::Component>();
        c.Field<&AnimDollSelection::open>("open");
        c.StaticField<&AnimDollSelection::openglass>("openglass");
        c.Method<&AnimDollSelection::OpenDoll>("OpenDoll");
    }
};

}  // namespace game
