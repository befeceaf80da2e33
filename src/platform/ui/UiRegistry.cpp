#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

namespace platform {

namespace {

// The engine has no per-world storage for a library's own bookkeeping, so it lives here,
// keyed by world. Main thread only, like everything that touches a world.
std::unordered_map<const World*, UiRegistry>& Registries() {
    static std::unordered_map<const World*, UiRegistry> registries;
    return registries;
}

template <typename T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
    Ref<T> ref(const_cast<T*>(&item));
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}
}  // namespace

UiRegistry& UiRegistry::Mutable(const World& world) {
    return Registries()[&world];
}

const UiRegistry* UiRegistry::Find(const World& world) {
    auto it = Registries().find(&world);
    return it == Registries().end() ? nullptr : &it->second;
}

void UiRegistry::DropIfEmpty(const World& world) {
    auto it = Registries().find(&world);
    if (it != Registries().end() && it->second.eventSystems_.empty() &&
        it->second.raycasters_.empty()) {
        Registries().erase(it);
    }
}

void UiRegistry::Add(const World& world, EventSystem& eventSystem) {
    Mutable(world).eventSystems_.emplace_back(&eventSystem);
}

void UiRegistry::Remove(const World& world, const EventSystem& eventSystem) {
    RemoveFrom(Mutable(world).eventSystems_, eventSystem);
    DropIfEmpty(world);
}

void UiRegistry::Add(const World& world, GraphicRaycaster& raycaster) {
    Mutable(world).raycasters_.emplace_back(&raycaster);
}

void UiRegistry::Remove(const World& world, const GraphicRaycaster& raycaster) {
    RemoveFrom(Mutable(world).raycasters_, raycaster);
    DropIfEmpty(world);
}

}  // namespace platform
