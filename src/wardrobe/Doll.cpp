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
    // While items are pushed off for the new one, the hair rule waits: a hair put back in the
    // middle of the change would be pushed aside by the new item's slots without being taken
    // off, and its copy would stay on the doll untracked.
    ++equipsInProgress;
    UnequipAllItemsSharingSlotWith(newItem);
    // An item that holds no slot is never found in them, but its copy may still be shown.
    if (HasDisplayedCopy(newItem)) {
        UnequipItem(newItem);
    }
    --equipsInProgress;
    for (Slot slot : newItem.neededSlots) {
        if (auto index = SlotIndex(slot)) {
            itemTemplatesForSlots[*index] = item;
        }
    }

    GameObject& copy = GetWorld().Instantiate(newItem.GetGameObject());
    const ItemRef displayed(&ItemInCopy(newItem, copy));
    displayedItems[item] = displayed;
    itemOfDisplayedItem[displayed] = item;
    copy.GetTransform().SetParentKeepingWorld(&GetTransform());

    if (equipsInProgress == 0 && hairRuleWaiting) {
        hairRuleWaiting = false;
        ApplyHairRule();
    }
}

bool Doll::HasDisplayedCopy(EquippableItem& item) const {
    auto found = displayedItems.find(ItemRef(&item));
    return found != displayedItems.end() && found->second;
}

void Doll::ApplyHairRule() {
    // Put back only into an empty Hair slot, so the returning hair pushes nothing off.
    if (itemTemplatesForSlots[static_cast<size_t>(Slot::Hair)]) {
        return;
    }
    if (EquippableItem* remembered = hair.Get()) {
        EquipItem(*remembered);
    }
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
    // Only the slots this item holds: taking off an item that is not worn must not free the
    // slots of the items that are, whose copies would then stay shown while not worn.
    const ItemRef self(&item);
    for (Slot slot : item.neededSlots) {
        if (auto index = SlotIndex(slot); index && itemTemplatesForSlots[*index] == self) {
            itemTemplatesForSlots[*index] = nullptr;
        }
    }
    auto found = displayedItems.find(self);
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

    if (item.hair || itemTemplatesForSlots[static_cast<size_t>(Slot::Hair)]) {
        return;
    }
    if (equipsInProgress > 0) {
        // Decided once the item being put on holds its slots.
        hairRuleWaiting = true;
        return;
    }
    ApplyHairRule();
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

std::vector<EquippableItem*> Doll::GetWornItems() const {
    std::vector<EquippableItem*> worn;
    GetGameObject().VisitChildren([&](const GameObject& child) {
        for (EquippableItem* displayed : child.GetComponents<EquippableItem>()) {
            auto found = itemOfDisplayedItem.find(ItemRef(displayed));
            if (found != itemOfDisplayedItem.end()) {
                if (EquippableItem* item = found->second.Get()) {
                    worn.push_back(item);
                }
            }
        }
    });
    return worn;
}

EquippableItem* Doll::GetDisplayedItem(const EquippableItem& item) const {
    auto found = displayedItems.find(ItemRef(const_cast<EquippableItem*>(&item)));
    return found == displayedItems.end() ? nullptr : found->second.Get();
}

}  // namespace game
