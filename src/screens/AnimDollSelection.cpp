/*
 * Opens one doll card and closes the one before it, with the static openglass as the link between
 * cards.
 */
#include "screens/AnimDollSelection.h"

#include "framework/ProcessWide.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

namespace game {

namespace {

void SetOpened(const platform::GameObject& card, bool opened) {
    if (auto* animator = card.GetComponent<platform::Animator>()) {
        animator->SetBool("Opened", opened);
    }
}

}  // namespace

void AnimDollSelection::OpenDoll() {
    open = true;
    // Must run before openglass is overwritten. Reopening the same card sets its flag to false and
    // then to true, so it ends open.
    if (platform::GameObject* previous = InstanceIn(openglass, GetWorld())) {
        const auto* card = previous->GetComponent<AnimDollSelection>();
        if (card != nullptr && card->open) {
            SetOpened(*previous, false);
        }
    }
    openglass = platform::Ref<platform::GameObject>(&GetGameObject());
    SetOpened(GetGameObject(), true);
    if (auto* audio = GetComponent<platform::AudioSource>()) {
        audio->Play();
    }
}

}  // namespace game
