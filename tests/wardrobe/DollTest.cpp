#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "WardrobeTestSupport.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "wardrobe/Doll.h"

namespace {

using game::Doll;
using game::EquippableItem;
using game::Slot;
using game::testing::ChildNames;
using platform::GameObject;
using platform::LogCapture;
using platform::Ref;
using platform::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DollTest : public ::testing::Test {
protected:
    EquippableItem& Item(const std::string& name, std::initializer_list<Slot> slots) {
        return game::testing::MakeItemTemplate(world, name, slots);
    }
    EquippableItem& HairItem(const std::string& name) {
        return game::testing::MakeItemTemplate(world, name, {Slot::Hair}, true);
    }
    std::vector<std::string> Shown() const { return ChildNames(dollObject); }
    // The displayed item the doll shows last, that is the copy made by the latest put-on.
    Ref<EquippableItem> LastShown() const {
        GameObject* last = dollObject.GetChild(dollObject.ChildCount() - 1);
        return Ref<EquippableItem>(last ? last->GetComponent<EquippableItem>() : nullptr);
    }

    World world;
    GameObject& dollObject = world.CreateObject("Doll");
    Doll& doll = dollObject.AddComponent<Doll>();
};

TEST_F(DollTest, PuttingOnADressReplacesTheWornDress) {
    EquippableItem& first = Item("Dress1", {Slot::Dress});
    EquippableItem& second = Item("Dress2", {Slot::Dress});

    doll.EquipItem(first);
    EXPECT_THAT(Shown(), ElementsAre("Dress1(Clone)"));
    EXPECT_TRUE(doll.HasItemEquipped(first));

    doll.EquipItem(second);
    EXPECT_THAT(Shown(), ElementsAre("Dress2(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(first));
    EXPECT_TRUE(doll.HasItemEquipped(second));
}

TEST_F(DollTest, AnItemTakesOffEveryItemItSharesASlotWith) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& shoes = Item("Shoes", {Slot::Shoes});
    EquippableItem& pet = Item("Pet", {Slot::Pets});
    EquippableItem& costume = Item("Costume", {Slot::Dress, Slot::Shoes});
    doll.EquipItem(dress);
    doll.EquipItem(shoes);
    doll.EquipItem(pet);

    doll.EquipItem(costume);

    EXPECT_THAT(Shown(), ElementsAre("Pet(Clone)", "Costume(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(dress));
    EXPECT_FALSE(doll.HasItemEquipped(shoes));
    EXPECT_TRUE(doll.HasItemEquipped(pet));
    EXPECT_TRUE(doll.HasItemEquipped(costume));
}

TEST_F(DollTest, PuttingOnAWornItemAgainMakesAFreshCopy) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    doll.EquipItem(dress);
    const Ref<EquippableItem> firstCopy = LastShown();

    doll.EquipItem(dress);

    EXPECT_THAT(Shown(), ElementsAre("Dress(Clone)"));
    EXPECT_FALSE(firstCopy);  // destroyed
    EXPECT_NE(LastShown(), firstCopy);
    EXPECT_TRUE(doll.HasDisplayedItemEquipped(LastShown()));
    EXPECT_TRUE(doll.HasItemEquipped(dress));
}

TEST_F(DollTest, ACopyGoesUnderTheDollWhereTheTemplateIsInTheWorld) {
    dollObject.GetTransform().SetLocalPosition({10, 0, 0});
    dollObject.GetTransform().SetLocalScale({2, 2, 2});
    EquippableItem& hat = Item("Hat", {Slot::InHand});
    hat.GetTransform().SetLocalPosition({1, 2, 3});
    doll.EquipItem(Item("Dress", {Slot::Dress}));

    doll.EquipItem(hat);

    EXPECT_THAT(Shown(), ElementsAre("Dress(Clone)", "Hat(Clone)"));
    const platform::Transform& copy = LastShown()->GetTransform();
    EXPECT_EQ(copy.GetParent(), &dollObject.GetTransform());
    EXPECT_EQ(copy.GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.GetLossyScale(), glm::vec3(1, 1, 1));
    // The copy's item was created like any new component; the template's never is.
    EXPECT_TRUE(LastShown()->IsInitialized());
    EXPECT_FALSE(hat.IsInitialized());
}

TEST_F(DollTest, ARemovedHairItemReturnsWhenTheHairSlotIsLeftEmpty) {
    EquippableItem& hair = HairItem("Hair");
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& hood = Item("Hood", {Slot::Dress, Slot::Hair});
    doll.EquipItem(hair);
    const Ref<EquippableItem> firstHairCopy = LastShown();
    doll.EquipItem(dress);

    // The dress comes off first, while the Hair slot still holds the hair: nothing returns.
    // Then the hair comes off and is remembered.
    doll.EquipItem(hood);
    EXPECT_THAT(Shown(), ElementsAre("Hood(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(hair));
    EXPECT_FALSE(doll.HasItemEquipped(dress));

    doll.UnequipItem(hood);
    EXPECT_THAT(Shown(), ElementsAre("Hair(Clone)"));
    EXPECT_TRUE(doll.HasItemEquipped(hair));
    EXPECT_NE(LastShown(), firstHairCopy);
    EXPECT_FALSE(doll.HasItemEquipped(dress));
}

// This case used to pin the hair coming back in the middle of the change: the dress came off
// while the Hair slot was empty, the hair was put back, and the hood then took the Hair slot
// over without taking the hair off, leaving a hair copy under the hood that the doll no longer
// tracked and that could never be taken off. The hair rule now waits until the hood holds its
// slots, and the Hair slot is then taken.
TEST_F(DollTest, TheHairRuleWaitsUntilTheNewItemHoldsItsSlots) {
    EquippableItem& hair = HairItem("Hair");
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& hood = Item("Hood", {Slot::Hair, Slot::Dress});
    doll.EquipItem(hair);
    doll.EquipItem(dress);

    doll.EquipItem(hood);

    EXPECT_THAT(Shown(), ElementsAre("Hood(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(hair));
    EXPECT_TRUE(doll.HasItemEquipped(hood));

    // Taking the hood off leaves the Hair slot empty: the hair comes back, once.
    doll.UnequipItem(hood);
    EXPECT_THAT(Shown(), ElementsAre("Hair(Clone)"));
    EXPECT_TRUE(doll.HasItemEquipped(hair));
}

TEST_F(DollTest, ANewHairOverAHatReplacesTheHatAndTheRememberedHairStaysOff) {
    EquippableItem& first = HairItem("Hair1");
    EquippableItem& second = HairItem("Hair2");
    EquippableItem& hat = Item("Hat", {Slot::Hair});
    doll.EquipItem(first);
    doll.EquipItem(hat);
    ASSERT_THAT(Shown(), ElementsAre("Hat(Clone)"));

    doll.EquipItem(second);

    EXPECT_THAT(Shown(), ElementsAre("Hair2(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(first));
    EXPECT_TRUE(doll.HasItemEquipped(second));
    EXPECT_TRUE(doll.HasDisplayedItemEquipped(LastShown()));
    // Taking a hair off never brings the remembered one back.
    doll.UnequipItem(second);
    EXPECT_THAT(Shown(), IsEmpty());
}

TEST_F(DollTest, AHairPushedOffComesBackWhenTheNewItemLeavesTheHairSlotEmpty) {
    EquippableItem& hair = HairItem("Hair");
    EquippableItem& hood = Item("Hood", {Slot::Hair, Slot::Dress});
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    doll.EquipItem(hair);
    doll.EquipItem(hood);

    // The hood comes off for the dress; once the dress is on, the Hair slot is still empty.
    doll.EquipItem(dress);

    EXPECT_THAT(Shown(), ElementsAre("Dress(Clone)", "Hair(Clone)"));
    EXPECT_TRUE(doll.HasItemEquipped(hair));
    EXPECT_TRUE(doll.HasItemEquipped(dress));
}

TEST_F(DollTest, TakingOffAHairItemNeverBringsTheRememberedHairBack) {
    EquippableItem& hair = HairItem("Hair");
    EquippableItem& hood = Item("Hood", {Slot::Dress, Slot::Hair});
    EquippableItem& shoes = Item("Shoes", {Slot::Shoes});
    doll.EquipItem(hair);
    doll.EquipItem(hood);
    doll.UnequipItem(hood);
    ASSERT_THAT(Shown(), ElementsAre("Hair(Clone)"));

    doll.UnequipItem(hair);
    EXPECT_THAT(Shown(), IsEmpty());

    // The hair stays remembered: the next non-hair item that comes off brings it back.
    doll.EquipItem(shoes);
    doll.UnequipItem(shoes);
    EXPECT_THAT(Shown(), ElementsAre("Hair(Clone)"));
}

TEST_F(DollTest, WithNoHairRememberedTakingAnItemOffChangesNothingElse) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& shoes = Item("Shoes", {Slot::Shoes});
    doll.EquipItem(dress);
    doll.EquipItem(shoes);

    doll.UnequipItem(dress);

    EXPECT_THAT(Shown(), ElementsAre("Shoes(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(dress));
    EXPECT_TRUE(doll.HasItemEquipped(shoes));
}

TEST_F(DollTest, ACopyDestroyedElsewhereCountsAsTakenOff) {
    EquippableItem& hair = HairItem("Hair");
    EquippableItem& hood = Item("Hood", {Slot::Dress, Slot::Hair});
    doll.EquipItem(hair);
    doll.EquipItem(hood);
    const Ref<EquippableItem> hoodCopy = LastShown();
    world.Destroy(hoodCopy->GetGameObject());

    EXPECT_FALSE(doll.HasDisplayedItemEquipped(hoodCopy));
    // With no displayed item to remove, taking the hood off only frees its slots: the hair
    // rule does not run.
    doll.UnequipItem(hood);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_FALSE(doll.HasItemEquipped(hood));
    EXPECT_FALSE(doll.HasItemEquipped(hair));
}

TEST_F(DollTest, UnequipDisplayedItemTakesOffOnlyTheItemOfTheCurrentCopy) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& shoes = Item("Shoes", {Slot::Shoes});
    doll.EquipItem(dress);
    const Ref<EquippableItem> staleCopy = LastShown();
    doll.EquipItem(shoes);
    doll.EquipItem(dress);
    // Let the stale copy be released and its registry slot be taken by new objects.
    world.Step();
    for (int i = 0; i < 4; ++i) {
        world.CreateObject("Filler");
    }

    for (const Ref<EquippableItem>& notACurrentCopy :
         {staleCopy, Ref<EquippableItem>(&dress), Ref<EquippableItem>()}) {
        doll.UnequipDisplayedItem(notACurrentCopy);
        EXPECT_FALSE(doll.HasDisplayedItemEquipped(notACurrentCopy));
    }
    EXPECT_THAT(Shown(), ElementsAre("Shoes(Clone)", "Dress(Clone)"));

    const Ref<EquippableItem> dressCopy = LastShown();
    EXPECT_TRUE(doll.HasDisplayedItemEquipped(dressCopy));
    doll.UnequipDisplayedItem(dressCopy);
    EXPECT_THAT(Shown(), ElementsAre("Shoes(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(dress));
    EXPECT_TRUE(doll.HasItemEquipped(shoes));
}

TEST_F(DollTest, ACopyTakenOffIsNoLongerADisplayedItem) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    doll.EquipItem(dress);
    const Ref<EquippableItem> copy = LastShown();

    doll.UnequipItem(dress);

    EXPECT_FALSE(doll.HasDisplayedItemEquipped(copy));
}

TEST_F(DollTest, DollSpecificDefaultsArePutOnInListOrder) {
    doll.EquipDefaultDollSpecificItems();
    EXPECT_THAT(Shown(), IsEmpty());

    EquippableItem& dress1 = Item("Dress1", {Slot::Dress});
    EquippableItem& dress2 = Item("Dress2", {Slot::Dress});
    EquippableItem& shoes = Item("Shoes", {Slot::Shoes});
    doll.defaultDollSpecificItems = {Ref(&dress1), Ref<EquippableItem>(), Ref(&shoes),
                                     Ref(&dress2)};
    doll.EquipDefaultDollSpecificItems();

    EXPECT_THAT(Shown(), ElementsAre("Shoes(Clone)", "Dress2(Clone)"));
}

TEST_F(DollTest, ADollCopyInitialisesItsDefaultItemsAhead) {
    EquippableItem& noSlots = Item("Broken", {});
    GameObject& templ = world.CreateDetached("Doll2");
    templ.AddComponent<Doll>().defaultDollSpecificItems = {Ref(&noSlots)};
    world.KeepAsTemplate(templ);
    LogCapture log;

    GameObject& copy = world.Instantiate(templ);

    EXPECT_THAT(log.Errors(), ElementsAre("neededSlots array empty in EquippableItem on object "
                                          "Broken. Make sure you have filled the array in "
                                          "Inspector"));
    EXPECT_TRUE(noSlots.IsInitialized());
    // The copy starts with an empty slot table and dresses like any doll.
    Doll& copied = *copy.GetComponent<Doll>();
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EXPECT_FALSE(copied.HasItemEquipped(dress));
    copied.EquipItem(dress);
    EXPECT_THAT(ChildNames(copy), ElementsAre("Dress(Clone)"));
}

TEST_F(DollTest, ValuesThatAreNotSlotsAreSkipped) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& odd =
        Item("Odd", {Slot::NUM_OF, static_cast<Slot>(-1), Slot::Dress, static_cast<Slot>(1000)});
    EquippableItem& nowhere = Item("Nowhere", {Slot::NUM_OF});
    doll.EquipItem(dress);
    LogCapture log;

    doll.EquipItem(odd);
    EXPECT_THAT(Shown(), ElementsAre("Odd(Clone)"));
    EXPECT_TRUE(doll.HasItemEquipped(odd));
    EXPECT_FALSE(doll.HasItemEquipped(dress));
    // Reported once, by the copy's own setup check.
    EXPECT_THAT(log.Errors(),
                ElementsAre("neededSlots in EquippableItem on object Odd(Clone) holds values that "
                            "are not slots: 15, -1, 1000. A slot is from 0 to 14; the doll ignores "
                            "the others. You should fix it in the Inspector"));

    doll.UnequipItem(odd);
    EXPECT_THAT(Shown(), IsEmpty());

    // An item with no real slot is shown, but occupies nothing.
    doll.EquipItem(nowhere);
    EXPECT_THAT(Shown(), ElementsAre("Nowhere(Clone)"));
    EXPECT_FALSE(doll.HasItemEquipped(nowhere));
    doll.UnequipItem(nowhere);
    EXPECT_THAT(Shown(), IsEmpty());
}

// An item without a real slot is never found in the slot table, so each put-on used to add one
// more copy, and taking it off removed only the last.
TEST_F(DollTest, PuttingOnAnItemWhoseCopyIsShownTakesThatCopyOffFirst) {
    EquippableItem& nowhere = Item("Nowhere", {Slot::NUM_OF});
    doll.EquipItem(nowhere);
    const Ref<EquippableItem> firstCopy = LastShown();

    doll.EquipItem(nowhere);
    doll.EquipItem(nowhere);

    EXPECT_THAT(Shown(), ElementsAre("Nowhere(Clone)"));
    EXPECT_FALSE(firstCopy);
    EXPECT_TRUE(doll.HasDisplayedItemEquipped(LastShown()));
    doll.UnequipItem(nowhere);
    EXPECT_THAT(Shown(), IsEmpty());
}

TEST_F(DollTest, TakingOffAnItemThatIsNotWornLeavesTheWornOnesAlone) {
    EquippableItem& dress = Item("Dress", {Slot::Dress});
    EquippableItem& hood = Item("Hood", {Slot::Dress, Slot::Hair});
    doll.EquipItem(dress);

    doll.UnequipItem(hood);

    EXPECT_THAT(Shown(), ElementsAre("Dress(Clone)"));
    EXPECT_TRUE(doll.HasItemEquipped(dress));
}

// Whatever the player does, every copy under the doll is the current copy of an item the doll
// tracks, and every worn item shows exactly one copy.
TEST_F(DollTest, EveryCopyUnderTheDollIsOneItTracks) {
    const std::vector<EquippableItem*> items = {
        &HairItem("Hair1"),
        &HairItem("Hair2"),
        &Item("Hat", {Slot::Hair}),
        &Item("HoodHairFirst", {Slot::Hair, Slot::Dress}),
        &Item("HoodDressFirst", {Slot::Dress, Slot::Hair}),
        &Item("Dress", {Slot::Dress}),
        &Item("Shoes", {Slot::Shoes}),
        &Item("Costume", {Slot::Dress, Slot::Shoes, Slot::Costume2}),
        &Item("Nowhere", {Slot::NUM_OF}),
    };
    std::mt19937 random(20240611);  // a fixed seed: the same moves on every run
    for (int move = 0; move < 3000; ++move) {
        EquippableItem& item = *items[random() % items.size()];
        const bool takeOff = random() % 3 == 0;
        SCOPED_TRACE(::testing::Message()
                     << "move " << move << ": " << (takeOff ? "take off " : "put on ")
                     << item.GetGameObject().GetName());
        if (takeOff) {
            doll.UnequipItem(item);
        } else {
            doll.EquipItem(item);
        }
        for (GameObject* child : dollObject.Children()) {
            ASSERT_TRUE(doll.HasDisplayedItemEquipped(
                Ref<EquippableItem>(child->GetComponent<EquippableItem>())))
                << child->GetName() << " is shown but not tracked";
        }
        const std::vector<std::string> shownNames = Shown();
        for (EquippableItem* candidate : items) {
            const std::string copyName = candidate->GetGameObject().GetName() + "(Clone)";
            const auto shown = std::count(shownNames.begin(), shownNames.end(), copyName);
            if (doll.HasItemEquipped(*candidate)) {
                ASSERT_EQ(shown, 1) << copyName;
            } else {
                ASSERT_LE(shown, candidate == items.back() ? 1 : 0) << copyName;
            }
        }
        world.Step();  // releases what was destroyed, so handles of new copies are reused
    }
}

}  // namespace
