#pragma once

#include <unordered_map>
#include <vector>

#include "framework/CheckedComponent.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/Slot.h"

namespace game {

// The component on the root of a doll. It keeps which item template occupies each slot, puts
// items on and takes them off by the slot rules, and shows every worn item as a scene copy of
// the item's object (its displayed item), placed under the doll's object, the one put on last
// being the last child.
//
// Slot rules: putting an item on first takes off every worn item that shares a slot with it,
// in the order of the new item's slots, and its own copy if one is still shown; an item always
// comes off as a whole; a hair item that another item pushed off is remembered and put back
// whenever a non-hair item comes off and leaves the Hair slot empty. While an item is being put
// on, that check waits until the new item holds its slots, so every copy under the doll is one
// the doll tracks. Slot values in content that are not slots are skipped.
//
// Item arguments are item templates, except for the operations on displayed items.
class Doll : public CheckedComponent {
public:
    // Items this doll puts on at its start, after the screen's common default items.
    std::vector<platform::Ref<EquippableItem>> defaultDollSpecificItems;

    // Whether the item occupies some slot.
    bool HasItemEquipped(const EquippableItem& item) const;
    void EquipItem(EquippableItem& newItem);
    // Frees the item's slots and destroys its displayed item; then the hair rule.
    void UnequipItem(EquippableItem& item);
    // Takes off the worn item whose current displayed item is `displayedItem`; an absent,
    // destroyed or stale copy matches none, and nothing happens.
    void UnequipDisplayedItem(const platform::Ref<EquippableItem>& displayedItem);
    // Whether `displayedItem` is the current displayed item of an item put on this doll.
    bool HasDisplayedItemEquipped(const platform::Ref<EquippableItem>& displayedItem) const;
    void EquipDefaultDollSpecificItems();

    // The worn item templates in wearing order (the one put on last is last), read from the
    // order of their copies under the doll.
    std::vector<EquippableItem*> GetWornItems() const;
    // The current displayed item of a worn item; null when it is not worn.
    EquippableItem* GetDisplayedItem(const EquippableItem& item) const;
    // The hair item the hair rule would put back, and setting it again: how a look that is
    // worn again (an undo) also gets back the hair the doll remembered then.
    platform::Ref<EquippableItem> GetRememberedHair() const { return hair; }
    void SetRememberedHair(platform::Ref<EquippableItem> item) { hair = item; }

    static void Reflect(platform::ClassBuilder<Doll>& c) {
        c.Name("Doll").Base<CheckedComponent>();
        c.Field<&Doll::hair>("hair").Private();
        c.Field<&Doll::defaultDollSpecificItems>("defaultDollSpecificItems").Mark<CanBeEmpty>();
        c.Field<&Doll::itemTemplatesForSlots>("itemTemplatesForSlots")
            .Private()
            .Mark<CanHaveNullElements>();
    }

private:
    using ItemRef = platform::Ref<EquippableItem>;

    void UnequipAllItemsSharingSlotWith(const EquippableItem& item);
    // Whether the item's current copy is still under the doll.
    bool HasDisplayedCopy(EquippableItem& item) const;
    // Puts the remembered hair back on when the Hair slot is empty.
    void ApplyHairRule();
    // The copy's counterpart of `item`: the same position among the EquippableItems.
    static EquippableItem& ItemInCopy(const EquippableItem& item, platform::GameObject& copy);

    // The hair item last pushed off by an item being put on.
    ItemRef hair;
    // The slot table, one entry per slot, indexed by the slot's value.
    std::vector<ItemRef> itemTemplatesForSlots = std::vector<ItemRef>(kSlotCount);
    // For every item ever put on this doll, its current displayed item (absent once taken
    // off). Entries are never removed, so the map grows with the distinct items worn; both
    // maps are hashed so that the operations cost the same however many that is.
    std::unordered_map<ItemRef, ItemRef> displayedItems;
    // The reverse of displayedItems for its present values: displayed item to item template.
    std::unordered_map<ItemRef, ItemRef> itemOfDisplayedItem;
    // How many EquipItem calls are pushing items off right now, and whether a removal during
    // them left the hair rule to be decided when they are done.
    int equipsInProgress = 0;
    bool hairRuleWaiting = false;
};

}  // namespace game
