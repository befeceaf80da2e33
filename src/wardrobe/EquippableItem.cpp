/*
 * Finds an item's icon, traces a drawn sprite back to the item that owns it, and reports slot
 * values that are out of range. The two lookups walk the object tree in opposite directions: the
 * icon search goes down from the item's object, the sprite search goes up from the renderer's. The
 * setup check only logs and leaves neededSlots as it is, so code that indexes by slot must still
 * go through SlotIndex.
 */
#include "wardrobe/EquippableItem.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using platform::GameObject;

namespace {

const platform::SpriteRenderer* FirstActiveSpriteRenderer(const GameObject& object) {
    // The active flag is read from the object itself, so that inactive parts of a template
    // are skipped as they are in the scene.
    if (!object.IsActiveInHierarchy()) {
        return nullptr;
    }
    // The first renderer found ends the search even if it holds no sprite, and GetIcon then copies
    // that empty sprite over the caller's.
    if (const auto* renderer = object.GetComponent<platform::SpriteRenderer>()) {
        return renderer;
    }
    for (const GameObject* child : object.Children()) {
        if (const platform::SpriteRenderer* renderer = FirstActiveSpriteRenderer(*child)) {
            return renderer;
        }
    }
    return nullptr;
}

}  // namespace

void EquippableItem::GetIcon(platform::Ref<platform::Sprite>& iconSprite,
                             platform::Color& iconColor) const {
    if (this->iconSprite) {
        iconSprite = this->iconSprite;
        iconColor = this->iconColor;
        return;
    }
    if (const platform::SpriteRenderer* renderer = FirstActiveSpriteRenderer(GetGameObject())) {
        iconSprite = renderer->sprite;
    }
}

EquippableItem* EquippableItem::GetEquippableItemToWhichSpriteBelongs(
    const platform::SpriteRenderer* renderer) {
    if (renderer == nullptr) {
        return nullptr;
    }
    for (const GameObject* o = &renderer->GetGameObject(); o != nullptr; o = o->GetParent()) {
        if (auto* item = o->GetComponent<EquippableItem>()) {
            return item;
        }
    }
    return nullptr;
}

void EquippableItem::CheckOwnSetup() {
    std::vector<int32_t> notSlots;
    for (Slot slot : neededSlots) {
        // With neededSlots of 3, 15 and -1, the values 15 and -1 are collected and logged in one
        // message.
        if (!SlotIndex(slot)) {
            notSlots.push_back(static_cast<int32_t>(slot));
        }
    }
    if (!notSlots.empty()) {
        platform::Log::ErrorF(
            "neededSlots in {} holds values that are not slots: {}. A slot is from 0 to {}; the "
            "doll ignores the others. You should fix it in the Inspector",
            PrintScriptLocation(), fmt::join(notSlots, ", "), kSlotCount - 1);
    }
}

}  // namespace game
