/*
 * Registers the doll, item and item group component types, whose headers hold the Reflect
 * functions describing their fields.
 */
#include "wardrobe/WardrobeClasses.h"

#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/EquippableItemGroup.h"

namespace game {

void RegisterWardrobeClasses(platform::ClassRegistry& registry) {
    registry.Register<Doll>();
    registry.Register<EquippableItem>();
    registry.Register<EquippableItemGroup>();
}

}  // namespace game
