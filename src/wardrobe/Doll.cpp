#include "wardrobe/Doll.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using platform::GameObject;

bool Doll::HasItemEquipped(const EquippableItem& item) const {
    for (const ItemRef& entry : itemTemplatesForSlots) {
        if (entry.Get() == &item) {
            return true;
        }
    }
    return false;
}

void Doll::EquipItem(EquippableItem& newItem) {
    const ItemRef item(&newItem);
    UnequipAllItemsSharingSlotWith(newItem);
    for (Slot slot : newItem.neededSlots) {
        if (auto index = SlotIndex(slot)) {
            itemTemplatesForSlots[*index] = item;
        }
    }

    GameObject& copy = GetWorld().Instantiate(newItem.GetGameObject());
    const ItemRef displayed(&ItemInCopy(newItem, copy));
    ItemRef& entry = displayedItems[item];
    // A copy replaced while still present (an item without slots put on twice) stays in the
    // scene but is no longer this item's displayed item.
    itemOfDisplayedItem.erase(entry);
    entry = displayed;
    itemOfDisplayedItem[displayed] = item;

    copy.GetTransform().SetParentKeepingWorld(&GetTransform());
}

EquippableItem& Doll::ItemInCopy(const EquippableItem& item, GameObject& copy) {
    const std::vector<EquippableItem*> originals =
        item.GetGameObject().GetComponents<EquippableItem>();
    const std::vector<EquippableItem*> copies = copy.GetComponents<EquippableItem>();
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i) {
        if (originals[i] == &item) {
            return *copies[i];
        }
    }
    PLATFORM_CHECK(!copies.empty(), "a copy of an item's object carries the item");
    return *copies.front();
}

void Doll::UnequipAllItemsSharingSlotWith(const EquippableItem& item) {
    for (Slot slot : item.neededSlots) {
        auto index = SlotIndex(slot);
        if (!index) {
            continue;
        }
        // UnequipItem frees all slots of `current`, so a later slot it also held is found
        // empty here.
        EquippableItem* current = itemTemplatesForSlots[*index].Get();
        if (current == nullptr) {
            continue;
        }
        if (current->hair) {
            hair = ItemRef(current);
        }
        UnequipItem(*current);
    }
}

void Doll::UnequipItem(EquippableItem& item) {
    for (Slot slot : item.neededSlots) {
        if (auto index = SlotIndex(slot)) {
            itemTemplatesForSlots[*index] = nullptr;
        }
    }
    auto found = displayedItems.find(ItemRef(&item));
    if (found == displayedItems.end()) {
        return;
    }
    const ItemRef displayedRef = found->second;
    itemOfDisplayedItem.erase(displayedRef);
    found->second = nullptr;
    EquippableItem* displayed = displayedRef.Get();
    if (displayed == nullptr) {
        return;  // already taken off, or its copy was destroyed with something else
    }
    GetWorld().Destroy(displayed->GetGameObject());

    // The hair rule. EquipItem may add entries to displayedItems, so `found` is not used
    // after this point.
    const bool hairSlotEmpty = !itemTemplatesForSlots[static_cast<size_t>(Slot::Hair)];
    if (hairSlotEmpty && !item.hair) {
        if (EquippableItem* remembered = hair.Get()) {
            EquipItem(*remembered);
        }
    }
}

void Doll::UnequipDisplayedItem(const ItemRef& displayedItem) {
    if (!displayedItem) {
        return;
    }
    auto found = itemOfDisplayedItem.find(displayedItem);
    if (found == itemOfDisplayedItem.end()) {
        return;
    }
    if (EquippableItem* item = found->second.Get()) {
        UnequipItem(*item);
    }
}

bool Doll::HasDisplayedItemEquipped(const ItemRef& displayedItem) const {
    return displayedItem && itemOfDisplayedItem.contains(displayedItem);
}

void Doll::EquipDefaultDollSpecificItems() {
    for (const ItemRef& listed : defaultDollSpecificItems) {
        if (EquippableItem* item = listed.Get()) {
            EquipItem(*item);
        }
    }
}

}  // namespace game
