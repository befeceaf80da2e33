#include "looks/WornState.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace game {

using platform::Ref;

namespace {

const platform::Renderer* RendererOf(const EquippableItem& item) {
    return item.GetGameObject().GetComponent<platform::Renderer>();
}

bool Contains(const WornState& state, const EquippableItem* item) {
    return std::any_of(state.items.begin(), state.items.end(),
                       [item](const WornState::Entry& e) { return e.item.Get() == item; });
}

bool HoldsSlotThatCantBeEmpty(const EquippableItem& item, const std::vector<Slot>& slots) {
    return std::any_of(item.neededSlots.begin(), item.neededSlots.end(), [&slots](Slot slot) {
        return std::find(slots.begin(), slots.end(), slot) != slots.end();
    });
}

}  // namespace

WornState ReadWornState(const Doll& doll) {
    WornState state;
    for (EquippableItem* item : doll.GetWornItems()) {
        WornState::Entry entry{Ref<EquippableItem>(item), std::nullopt};
        const EquippableItem* copy = doll.GetDisplayedItem(*item);
        const platform::Renderer* shown = copy != nullptr ? RendererOf(*copy) : nullptr;
        const platform::Renderer* own = RendererOf(*item);
        if (shown != nullptr && own != nullptr &&
            shown->GetMaterial().color != own->GetMaterial().color) {
            entry.tint = shown->GetMaterial().color;
        }
        state.items.push_back(entry);
    }
    state.rememberedHair = doll.GetRememberedHair();
    return state;
}

void WearState(Doll& doll, const WornState& target, const std::vector<Slot>& slotsThatCantBeEmpty,
               bool restoreHairMemory) {
    for (const WornState::Entry& entry : target.items) {
        EquippableItem* item = entry.item.Get();
        if (item != nullptr && !doll.HasItemEquipped(*item)) {
            doll.EquipItem(*item);
        }
    }
    // Taking an item off may bring a remembered hair back, which is taken off in turn; a hair
    // coming off brings nothing back, so two rounds settle it (a few more are only a guard).
    for (int round = 0; round < 4; ++round) {
        bool tookOff = false;
        for (EquippableItem* worn : doll.GetWornItems()) {
            if (!Contains(target, worn) && !HoldsSlotThatCantBeEmpty(*worn, slotsThatCantBeEmpty)) {
                doll.UnequipItem(*worn);
                tookOff = true;
            }
        }
        if (!tookOff) {
            break;
        }
    }

    // The copies in the target's order: from the first one out of place, each moves to the end.
    const std::vector<EquippableItem*> worn = doll.GetWornItems();
    std::vector<EquippableItem*> wanted;
    for (const WornState::Entry& entry : target.items) {
        if (EquippableItem* item = entry.item.Get();
            item != nullptr && std::find(worn.begin(), worn.end(), item) != worn.end()) {
            wanted.push_back(item);
        }
    }
    std::vector<EquippableItem*> kept;  // worn items of the target, in the order they are now
    for (EquippableItem* item : worn) {
        if (Contains(target, item)) {
            kept.push_back(item);
        }
    }
    size_t firstOut = 0;
    while (firstOut < wanted.size() && firstOut < kept.size() &&
           kept[firstOut] == wanted[firstOut]) {
        ++firstOut;
    }
    if (firstOut < wanted.size()) {
        // Items worn beyond the target (kept for a slot that must stay filled) go first, so that
        // the target's items keep their order at the end.
        for (EquippableItem* item : worn) {
            if (!Contains(target, item)) {
                if (EquippableItem* copy = doll.GetDisplayedItem(*item)) {
                    copy->GetGameObject().GetTransform().SetParentKeepingLocal(
                        &doll.GetTransform());
                }
            }
        }
        for (EquippableItem* item : wanted) {
            if (EquippableItem* copy = doll.GetDisplayedItem(*item)) {
                copy->GetGameObject().GetTransform().SetParentKeepingLocal(&doll.GetTransform());
            }
        }
    }

    for (const WornState::Entry& entry : target.items) {
        const EquippableItem* item = entry.item.Get();
        EquippableItem* copy = item != nullptr ? doll.GetDisplayedItem(*item) : nullptr;
        auto* shown =
            copy != nullptr ? copy->GetGameObject().GetComponent<platform::Renderer>() : nullptr;
        const platform::Renderer* own = item != nullptr ? RendererOf(*item) : nullptr;
        if (shown != nullptr && own != nullptr) {
            shown->GetMaterial().color = entry.tint.value_or(own->GetMaterial().color);
        }
    }
    if (restoreHairMemory) {
        doll.SetRememberedHair(target.rememberedHair);
    }
}

}  // namespace game
