#pragma once

#include <vector>

#include "framework/CheckedComponent.h"
#include "platform/assets/Sprite.h"
#include "wardrobe/EquippableItem.h"

namespace game {

// One tab of the dress-up screen: its icon and its items in button order. Creating a group
// validates every item it lists (see CheckedComponent).
class EquippableItemGroup : public CheckedComponent {
public:
    platform::Ref<platform::Sprite> icon;
    std::vector<platform::Ref<EquippableItem>> items;
    // Selecting this tab switches the portrait zoom on.
    bool anim = false;
    // The randomise button puts on one unlocked item of this tab, or nothing: "nothing" is
    // drawn as often as randomNothingWeight items would be (0: always an item).
    bool random = false;
    float randomNothingWeight = 0.0f;

    static void Reflect(platform::ClassBuilder<EquippableItemGroup>& c) {
        c.Name("EquippableItemGroup").Base<CheckedComponent>();
        c.Field<&EquippableItemGroup::icon>("icon");
        c.Field<&EquippableItemGroup::items>("items").Mark<CanBeEmpty>();
        c.Field<&EquippableItemGroup::anim>("anim");
        c.Field<&EquippableItemGroup::random>("random");
        c.Field<&EquippableItemGroup::randomNothingWeight>("randomNothingWeight").Mark<CanBeZero>();
    }
};

}  // namespace game
