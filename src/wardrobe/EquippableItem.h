#pragma once

#include <vector>

#include "framework/CheckedComponent.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Color.h"
#include "platform/render/SpriteRenderer.h"
#include "wardrobe/Slot.h"

namespace game {

// A wearable (or placeable) item, set up by the designer, normally on a template object; the
// doll wears scene copies of it. Items are compared by identity, never by their values.
class EquippableItem : public CheckedComponent {
public:
    // The slots the item occupies while worn, in the order they are taken when it is put on.
    std::vector<Slot> neededSlots;
    platform::Ref<platform::Sprite> iconSprite;
    platform::Color iconColor = platform::Color::White();
    // Locked until the player unlocks it.
    bool locking = false;
    // A hair item: the doll puts it back when another item that pushed it off comes off.
    bool hair = false;

    // Fills in the item's icon over the caller's starting values: the item's own icon sprite
    // and colour when it has a sprite; otherwise the sprite of the first sprite renderer on an
    // active object of the item's tree (depth first, the item's object first; enabled or not),
    // keeping the caller's colour; otherwise nothing changes.
    void GetIcon(platform::Ref<platform::Sprite>& iconSprite, platform::Color& iconColor) const;

    // The item nearest above a drawn sprite: on the renderer's own object, else on its parent,
    // and so on up to the root; null when there is none or the renderer is null.
    static EquippableItem* GetEquippableItemToWhichSpriteBelongs(
        const platform::SpriteRenderer* renderer);

    static void Reflect(platform::ClassBuilder<EquippableItem>& c) {
        c.Name("EquippableItem").Base<CheckedComponent>();
        c.Field<&EquippableItem::neededSlots>("neededSlots");
        c.Field<&EquippableItem::iconSprite>("iconSprite").Mark<CanBeNull>();
        c.Field<&EquippableItem::iconColor>("iconColor");
        c.Field<&EquippableItem::locking>("locking");
        c.Field<&EquippableItem::hair>("hair");
    }

protected:
    // A neededSlots value that is not a slot (0 to 14) is reported here once; the doll skips it.
    void CheckOwnSetup() override;
};

}  // namespace game
