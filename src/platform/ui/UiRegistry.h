#pragma once

#include <vector>

#include "platform/core/Object.h"

namespace platform {

class World;
class EventSystem;
class GraphicRaycaster;

// Per world, the enabled event systems and raycasters, in the order they were enabled, so that
// the event system finds them every frame without walking the scene. Components join in
// OnEnable and leave in OnDisable, which the engine runs before any component goes away, so
// the lists never hold the dead. Kept in the world's own storage, and freed with it.
class UiRegistry {
public:
    // The world's lists, or null when it has none.
    static const UiRegistry* Find(const World& world);

    static void Add(World& world, EventSystem& eventSystem);
    static void Remove(World& world, const EventSystem& eventSystem);
    static void Add(World& world, GraphicRaycaster& raycaster);
    static void Remove(World& world, const GraphicRaycaster& raycaster);

    const std::vector<Ref<EventSystem>>& EventSystems() const { return eventSystems_; }
    const std::vector<Ref<GraphicRaycaster>>& Raycasters() const { return raycasters_; }

private:
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Ref<GraphicRaycaster>> raycasters_;
};

}  // namespace platform
