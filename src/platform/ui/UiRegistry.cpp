/*
 * Keeps the lists of event systems and raycasters in the world's own storage, so separate worlds
 * share nothing. Add appends at the back and Remove closes the gap, which preserves the order of
 * the remaining entries.
 */
#include "platform/ui/UiRegistry.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

namespace platform {

namespace {

template <typename T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
    Ref<T> ref(const_cast<T*>(&item));
    // Erases every entry equal to the item; an item that isn't listed leaves the list as it was.
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}
}  // namespace

const UiRegistry* UiRegistry::Find(const World& world) {
    return world.FindStorage<UiRegistry>();
}

void UiRegistry::Add(World& world, EventSystem& eventSystem) {
    world.Storage<UiRegistry>().eventSystems_.emplace_back(&eventSystem);
}

void UiRegistry::Remove(World& world, const EventSystem& eventSystem) {
    RemoveFrom(world.Storage<UiRegistry>().eventSystems_, eventSystem);
}

void UiRegistry::Add(World& world, GraphicRaycaster& raycaster) {
    world.Storage<UiRegistry>().raycasters_.emplace_back(&raycaster);
}

void UiRegistry::Remove(World& world, const GraphicRaycaster& raycaster) {
    RemoveFrom(world.Storage<UiRegistry>().raycasters_, raycaster);
}

}  // namespace platform
