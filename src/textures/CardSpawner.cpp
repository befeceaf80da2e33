#include "textures/CardSpawner.h"

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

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
    // A copy is laid out as a scene root first; an interface card goes where the template
    // places it in its new parent's rectangle.
    const auto* placed = original->GetComponent<platform::RectTransform>();
    if (auto* rect = copy.GetComponent<platform::RectTransform>(); rect && placed) {
        rect->SetAnchoredPosition(placed->GetLaidOutAnchoredPosition());
    }
    shown = platform::Ref<platform::GameObject>(&copy);
}

}  // namespace game
