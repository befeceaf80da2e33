#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Puts a fresh copy of a card template under `parent` on each Spawn, replacing the copy it put
// there before. The dress-up screen's look card is such a card: its CacheInTexture in `uncash`
// mode copies the kept picture on its first frame, so every Spawn after a Cash shows the
// picture just taken, and the old card's copy of the picture goes with the old card.
class CardSpawner : public platform::Component {
public:
    // The card template (a template's root object).
    platform::Ref<platform::GameObject> card;
    // Where the copy goes; an interface card is placed in it as the template says (anchors and
    // anchored position), anything else at the template's local position.
    platform::Ref<platform::GameObject> parent;

    void Spawn();

    static void Reflect(platform::ClassBuilder<CardSpawner>& c) {
        c.Name("CardSpawner").Base<platform::Component>();
        c.Field<&CardSpawner::card>("card");
        c.Field<&CardSpawner::parent>("parent");
        c.Field<&CardSpawner::shown>("shown").Private();
        c.Method<&CardSpawner::Spawn>("Spawn");
    }

private:
    platform::Ref<platform::GameObject> shown;
};

}  // namespace game
