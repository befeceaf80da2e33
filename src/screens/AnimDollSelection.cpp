#include "screens/AnimDollSelection.h"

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
    if (platform::GameObject* previous = openglass.Get()) {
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

void AnimDollSelection::OnDestroy() {
    // A process-wide reference must not outlive the world whose registry it points into. By
    // identity: a Ref to this component already reads as absent during its teardown.
    if (openglass == platform::Ref<platform::GameObject>(&GetGameObject())) {
        openglass = nullptr;
    }
}

}  // namespace game
