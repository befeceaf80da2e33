#include "textures/CardSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void CardSpawner::Spawn() {
    const platform::GameObject* original = card.Get();
    platform::GameObject* under = parent.Get();
    if (original == nullptr || under == nullptr) {
        platform::Log::ErrorF(
            "CardSpawner on \"{}\": set both \"card\" and \"parent\"; no card "
            "was made",
            GetGameObject().GetName());
        return;
    }
    if (platform::GameObject* old = shown.Get()) {
        GetWorld().Destroy(*old);
    }
    platform::GameObject& copy = GetWorld().Instantiate(*original);
    copy.GetTransform().SetParentKeepingLocal(&under->GetTransform());
    shown = platform::Ref<platform::GameObject>(&copy);
}

}  // namespace game
