#pragma once

#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/Slot.h"

namespace game {

// What a doll wears, as the running game holds it: the item templates in wearing order with
// the tints of their copies, and the hair the hair rule would put back. An undo step is one.
struct WornState {
    struct Entry {
        platform::Ref<EquippableItem> item;
        // The copy's colour where it differs from the item's own.
        std::optional<platform::Color> tint;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> items;
    platform::Ref<EquippableItem> rememberedHair;

    friend bool operator==(const WornState&, const WornState&) = default;
};

// What `doll` wears now.
WornState ReadWornState(const Doll& doll);

// Dresses `doll` in `target` through its own equip rules: the items it lacks are put on in
// wearing order (so each pushes off what shares a slot with it), then the items beyond the
// target are taken off, except one that is the last in a slot of `slotsThatCantBeEmpty`. Items
// worn in both keep their copies; the copies are then put in the target's order and given its
// tints. With `restoreHairMemory`, the doll also remembers the target's hair again (an undo).
void WearState(Doll& doll, const WornState& target, const std::vector<Slot>& slotsThatCantBeEmpty,
               bool restoreHairMemory);

}  // namespace game
