#include "textures/DynamicUnloader.h"

#include "framework/ProcessWide.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

void DynamicUnloader::Start() {
    // First created wins and survives scene loads, but a later one stays and serves the same
    // requests (it does not destroy itself, unlike the other first-created-wins instances).
    if (InstanceIn(_inst, GetWorld()) == nullptr) {
        _inst = platform::Ref<DynamicUnloader>(this);
        GetWorld().DontDestroyOnLoad(GetGameObject());
    }
}

void DynamicUnloader::Update() {
    const float now = float(GetWorld().Time().gameTime);
    if (!(now > lastCheck + checkDelay)) {
        return;
    }
    lastCheck = now;
    if (!needUnload) {
        return;
    }
    // Without a store (one line says so) the request stays pending.
    if (auto* store = GetWorld().ServiceFor<platform::ResourceStore>(*this)) {
        store->UnloadUnusedAssetsInBackground();
        needUnload = false;
    }
}

}  // namespace game
