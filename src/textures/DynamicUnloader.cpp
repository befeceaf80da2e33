#include "textures/DynamicUnloader.h"

#include "platform/content/ResourceStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void DynamicUnloader::Start() {
    if (!_inst) {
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
    auto* store = GetWorld().FindService<platform::ResourceStore>();
    if (store == nullptr) {
        if (!reportedMissingStore_) {
            reportedMissingStore_ = true;
            platform::Log::ErrorF(
                "DynamicUnloader on \"{}\": there is no resource store to "
                "release pictures from; the request stays pending",
                GetGameObject().GetName());
        }
        return;
    }
    store->UnloadUnusedAssetsInBackground();
    needUnload = false;
}

void DynamicUnloader::OnDestroy() {
    // A process-wide reference must not outlive the world whose registry it points into. By
    // identity: a Ref to this component already reads as absent during its teardown.
    if (_inst == platform::Ref<DynamicUnloader>(this)) {
        _inst = nullptr;
    }
}

}  // namespace game
