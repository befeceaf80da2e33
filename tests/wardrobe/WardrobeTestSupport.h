#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "wardrobe/EquippableItem.h"

namespace game::testing {

// An item on a template object of its own, as item groups and default lists refer to them.
inline EquippableItem& MakeItemTemplate(platform::World& world, const std::string& name,
                                        std::initializer_list<Slot> slots, bool hair = false) {
    platform::GameObject& object = world.CreateDetached(name);
    auto& item = object.AddComponent<EquippableItem>();
    item.neededSlots = slots;
    item.hair = hair;
    world.KeepAsTemplate(object);
    return item;
}

inline std::vector<std::string> ChildNames(const platform::GameObject& object) {
    std::vector<std::string> names;
    for (const platform::GameObject* child : object.Children()) {
        names.push_back(child->GetName());
    }
    return names;
}

}  // namespace game::testing
