/*
 * Checks how slot values map to table indices, how an item finds its icon, which item a sprite
 * renderer belongs to, and what items and groups report when they are set up. Each case builds a
 * small object tree in a World of its own and calls the item code directly; no doll takes part.
 * The setup cases build their objects detached or as templates, start a LogCapture and only then
 * spawn, so that the captured errors are those of the spawn. Error texts are compared whole, so a
 * change of wording in the wardrobe code has to be made here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WardrobeTestSupport.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/EquippableItemGroup.h"

namespace {

using game::EquippableItem;
using game::EquippableItemGroup;
using game::Slot;
using platform::Color;
using platform::GameObject;
using platform::LogCapture;
using platform::Ref;
using platform::Sprite;
using platform::SpriteRenderer;
using platform::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Slot, OnlyTheFifteenSlotsHaveAnIndex) {
    EXPECT_EQ(game::kSlotCount, 15u);
    EXPECT_EQ(game::SlotIndex(Slot::Hair), 0u);
    EXPECT_EQ(game::SlotIndex(Slot::Costume2), 14u);
    // Hair has index 0, so the result must tell "index 0" from "no index"; a plain number tested
    // for truth could not. The values cover both edges of the range 0 to 14, one just past NUM_OF
    // and one far outside.
    for (int32_t notASlot : {-1, 15, 16, 1 << 30}) {
        EXPECT_FALSE(game::SlotIndex(static_cast<Slot>(notASlot))) << notASlot;
    }
}

// An item's object tree for the icon cases: the item on the root, sprite renderers where a
// case puts them. Public, so that the cases' builders can use it.
class ItemIcon : public ::testing::Test {
public:
    Ref<Sprite> NewSprite(const std::string& name) {
        return Ref<Sprite>(&world.CreateAsset<Sprite>(name));
    }
    SpriteRenderer& AddRenderer(GameObject& object, const Ref<Sprite>& sprite) {
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        return renderer;
    }

    World world;
    // Grey is what the cases pass in as the colour, so a result that is still grey shows that
    // GetIcon left the caller's value alone.
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const Color red{1, 0, 0, 1};
};

TEST_F(ItemIcon, TheItemsOwnSpriteComesWithItsColour) {
    LogCapture quiet;  // the item has no slots
    GameObject& object = world.CreateObject("Item");
    auto& item = object.AddComponent<EquippableItem>();
    item.iconSprite = NewSprite("icon");
    item.iconColor = red;
    // A rival for the icon: were the renderers searched first, "drawn" would be returned instead
    // of "icon".
    AddRenderer(object, NewSprite("drawn"));

    Ref<Sprite> sprite;
    Color color = grey;
    item.GetIcon(sprite, color);

    EXPECT_EQ(sprite, item.iconSprite);
    EXPECT_EQ(color, red);
}

// Each of the four trees is tried both as a template and in the scene, and the expected sprite is
// the same in both.
TEST_F(ItemIcon, WithoutItsOwnSpriteTheFirstActiveRendererDrawsTheIcon) {
    struct Case {
        const char* what;
        // Builds the tree below the item's (detached) root and returns the expected sprite.
        std::function<Ref<Sprite>(ItemIcon&, GameObject& root)> build;
    };
    const Case cases[] = {
        {"the item's own object comes first",
         [](ItemIcon& t, GameObject& root) {
             Ref<Sprite> own = t.NewSprite("own");
             t.AddRenderer(root, own);
             // The child's renderer must lose to the one on the root, so the search has to begin
             // at the item's own object.
             t.AddRenderer(t.world.CreateDetached("Child", &root), t.NewSprite("child"));
             return own;
         }},
        {"depth first, inactive objects skipped",
         [](ItemIcon& t, GameObject& root) {
             // Hidden is the first child, so a search that ignored the active flag would return
             // its sprite.
             GameObject& hidden = t.world.CreateDetached("Hidden", &root);
             hidden.SetActive(false);
             t.AddRenderer(hidden, t.NewSprite("hidden"));
             // Body draws nothing itself. Depth first, the search reaches Arm below it before
             // Later; level by level, it would meet Later first.
             GameObject& body = t.world.CreateDetached("Body", &root);
             Ref<Sprite> deep = t.NewSprite("deep");
             t.AddRenderer(t.world.CreateDetached("Arm", &body), deep);
             t.AddRenderer(t.world.CreateDetached("Later", &root), t.NewSprite("later"));
             return deep;
         }},
        {"a disabled renderer still counts",
         [](ItemIcon& t, GameObject& root) {
             Ref<Sprite> off = t.NewSprite("off");
             // Only the renderer is switched off here; its object stays active, and that is what
             // counts.
             t.AddRenderer(t.world.CreateDetached("Off", &root), off).SetEnabled(false);
             return off;
         }},
        {"no active renderer: the caller's sprite stays",
         [](ItemIcon& t, GameObject& root) {
             GameObject& hidden = t.world.CreateDetached("Hidden", &root);
             t.AddRenderer(hidden, t.NewSprite("hidden"));
             hidden.SetActive(false);
             // The caller passes in a null sprite, so null is also what must come back.
             return Ref<Sprite>();
         }},
    };
    for (const Case& c : cases) {
        for (bool asTemplate : {true, false}) {
            GameObject& root = world.CreateDetached("Item");
            auto& item = root.AddComponent<EquippableItem>();
            // A real slot keeps the setup check silent when the root is spawned, as no LogCapture
            // is active here.
            item.neededSlots = {Slot::Dress};
            Ref<Sprite> expected = c.build(*this, root);
            // The tree is complete before the world takes it over, so both variants start from the
            // same objects.
            asTemplate ? world.KeepAsTemplate(root) : world.Spawn(root);

            Ref<Sprite> sprite;
            Color color = grey;
            item.GetIcon(sprite, color);

            EXPECT_EQ(sprite, expected) << c.what << (asTemplate ? ", template" : ", scene");
            EXPECT_EQ(color, grey) << c.what;
        }
    }
}

TEST(ItemOfSprite, TheNearestItemAboveTheRendererOwnsIt) {
    LogCapture quiet;  // the items have no slots
    World world;
    GameObject& outfit = world.CreateObject("Outfit");
    auto& outer = outfit.AddComponent<EquippableItem>();
    GameObject& body = world.CreateObject("Body", &outfit);
    GameObject& sleeve = world.CreateObject("Sleeve", &body);
    auto& sleeveRenderer = sleeve.AddComponent<SpriteRenderer>();
    auto& outfitRenderer = outfit.AddComponent<SpriteRenderer>();
    GameObject& belt = world.CreateObject("Belt", &outfit);
    auto& inner = belt.AddComponent<EquippableItem>();
    GameObject& buckle = world.CreateObject("Buckle", &belt);
    auto& buckleRenderer = buckle.AddComponent<SpriteRenderer>();
    auto& strayRenderer = world.CreateObject("Stray").AddComponent<SpriteRenderer>();

    // The sleeve's search climbs past Body, which has no item, up to Outfit; the next one finds
    // the item on the renderer's own object. The buckle stops at Belt although Outfit lies above
    // it.
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(&sleeveRenderer), &outer);
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(&outfitRenderer), &outer);
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(&buckleRenderer), &inner);
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(&strayRenderer), nullptr);
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(nullptr), nullptr);
}

TEST(ItemSetup, AnItemWithoutSlotsIsReportedAtItsCreation) {
    World world;
    GameObject& object = world.CreateDetached("Dress");
    object.AddComponent<EquippableItem>();
    LogCapture log;

    world.Spawn(object);

    EXPECT_THAT(log.Errors(), ElementsAre("neededSlots array empty in EquippableItem on object "
                                          "Dress. Make sure you have filled the array in "
                                          "Inspector"));
}

TEST(ItemSetup, AGroupValidatesTheItemsItListsAtItsCreation) {
    World world;
    EquippableItem& valid = game::testing::MakeItemTemplate(world, "Valid", {Slot::Eyes});
    EquippableItem& odd = game::testing::MakeItemTemplate(world, "Odd", {Slot::Eyes, Slot::NUM_OF});
    GameObject& tab = world.CreateDetached("Tab");
    auto& group = tab.AddComponent<EquippableItemGroup>();
    // The null entry sits between the two items, so the report about Odd also proves that a null
    // does not end the walk through the list.
    group.items = {Ref(&valid), Ref<EquippableItem>(), Ref(&odd)};
    LogCapture log;

    world.Spawn(tab);

    EXPECT_THAT(log.Errors(),
                ElementsAre("A null element found in array items in EquippableItemGroup on "
                            "object Tab. Make sure you set up the links to all array elemens in "
                            "Inspector",
                            "neededSlots in EquippableItem on object Odd holds values that are not "
                            "slots: 15. A slot is from 0 to 14; the doll ignores the others. You "
                            "should fix it in the Inspector"));
    // A valid item logs nothing, so this flag is the only sign that the group reached it. Valid is
    // a template and was never spawned itself.
    EXPECT_TRUE(valid.IsInitialized());
}

TEST(ItemSetup, AGroupMayBeEmptyAndHaveNoIcon) {
    World world;
    LogCapture log;

    world.CreateObject("Tab").AddComponent<EquippableItemGroup>();

    EXPECT_THAT(log.Errors(), IsEmpty());
}

}  // namespace
