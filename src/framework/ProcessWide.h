#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

// The rules the game's process-wide instances follow, as one-liners called from the
// component's own hook. The instance field is a `Ref`, so it reads as absent once its component
// or its whole world is gone (nothing needs clearing at teardown); the getters take the world
// they ask about, so that a second world (a test, the content checker) never reaches into
// another one. Reflected static fields go back to their start values at the start of each run
// (`platform::RestoreStaticFieldsToProgramStart`).
namespace game {

// Last created wins. Call from Awake.
template <typename T>
void ClaimInstanceLastCreatedWins(platform::Ref<T>& instance, T& self) {
    instance = platform::Ref<T>(&self);
}

// The instance as `world` sees it: absent when it is gone or belongs to another world.
template <typename T>
T* InstanceIn(const platform::Ref<T>& instance, const platform::World& world) {
    return instance.IsOf(world.Registry()) ? instance.Get() : nullptr;
}

// First created in its world wins and survives scene loads; a later copy in the same world
// destroys its own object (an instance in another live world does not count). Call from Awake;
// false for a later copy, which should do nothing more.
template <typename T>
bool ClaimInstanceFirstCreatedWins(platform::Ref<T>& instance, T& self) {
    if (T* first = InstanceIn(instance, self.GetWorld()); first != nullptr && first != &self) {
        self.GetWorld().Destroy(self.GetGameObject());
        return false;
    }
    instance = platform::Ref<T>(&self);
    self.GetWorld().DontDestroyOnLoad(self.GetGameObject());
    return true;
}

// Lazy lookup of the component on the object named `objectName`, repeated whenever the cached
// one is gone or belongs to another world; null when there is none.
template <typename T>
T* FindInstanceOnObjectNamed(platform::Ref<T>& cache, const platform::World& world,
                             std::string_view objectName) {
    if (T* cached = InstanceIn(cache, world)) {
        return cached;
    }
    platform::GameObject* object = world.Find(objectName);
    T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
    cache = platform::Ref<T>(found);
    return found;
}

}  // namespace game
