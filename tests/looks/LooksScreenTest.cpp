// The looks on the dress-up screen: the undo history, the last look worn again, saved looks and
// the randomise button, on the dress-up fixture with a Looks component added to its scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LooksFixture.h"
#include "looks/LookBook.h"
#include "looks/Looks.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using testing::AddLooks;
using testing::DressUpRig;
using testing::json;

class LooksScreenTest : public ::testing::Test {
protected:
    // The looks join the scene here, before Start loads it, so a test can still change fields or
    // content files in its own first lines.
    LooksScreenTest() { AddLooks(rig); }

    void Start() {
        ASSERT_TRUE(rig.Load());
        StartDoll();
    }
    void StartDoll() {
        Screen().StartGameWithDoll(rig.loader.LoadTemplate("Dolls/Anna"));
        rig.Step();
    }
    // Takes the doll away as a new pick would, without a reset.
    void PickAgain() {
        // The order matters: the screen's reference is cleared before the step, so that frame runs
        // without a doll and the next one starts from nothing.
        rig.world.Destroy(Screen().doll->GetGameObject());
        Screen().doll = nullptr;
        rig.Step();
        StartDoll();
    }
    GameDressUp& Screen() { return rig.Screen(); }
    Looks& TheLooks() { return *Looks::instance.Get(); }
    Doll& TheDoll() { return *Screen().doll.Get(); }
    // Gives the item on the template, which is what the screen toggles. The copy worn by the doll
    // is a different object, reached through GetDisplayedItem.
    EquippableItem& Item(const std::string& name) {
        Ref<GameObject> root = rig.loader.LoadTemplate("Items/" + name);
        return *root->GetComponent<EquippableItem>();
    }
    // The worn items' names in wearing order.
    std::vector<std::string> Worn() {
        std::vector<std::string> names;
        for (const EquippableItem* item : TheDoll().GetWornItems()) {
            names.push_back(item->GetGameObject().GetName());
        }
        return names;
    }
    void Toggle(const std::string& name) { Screen().ToggleItemEquippedState(Item(name)); }
    // The items panel's worn marks for the selected tab agree with the doll.
    void ExpectMarksAgree() {
        // Buttons and items are matched by index: button i shows item i of the selected group.
        for (size_t i = 0; i < Screen().GetItemsInSelectedGroup().size(); ++i) {
            const EquippableItem* item = Screen().GetItemsInSelectedGroup()[i].Get();
            const platform::Sprite* background =
                Screen().GetBtnItems()[i]->GetComponent<platform::Image>()->sprite.Get();
            // Compares two truths, so both a worn item without the mark and a mark on an item not
            // worn fail.
            EXPECT_EQ(background == Screen().btn_item_equipped.Get(),
                      TheDoll().HasItemEquipped(*item))
                << item->GetGameObject().GetName();
        }
    }
    // Every worn item holds all its slots, no slot holds two, and the hair slot is filled.
    void ExpectSlotRules() {
        std::vector<Slot> held;
        for (const EquippableItem* item : TheDoll().GetWornItems()) {
            EXPECT_TRUE(TheDoll().HasItemEquipped(*item));
            for (Slot slot : item->neededSlots) {
                // Counted before the slot is added, so the first holder finds 0 and a second
                // holder of the same slot finds 1 and fails.
                EXPECT_EQ(std::count(held.begin(), held.end(), slot), 0)
                    << "slot " << static_cast<int>(slot) << " twice";
                held.push_back(slot);
            }
        }
        EXPECT_EQ(std::count(held.begin(), held.end(), Slot::Hair), 1);
    }

    DressUpRig rig{DRESSUP_TEST_DATA};
};

TEST_F(LooksScreenTest, UndoWearsTheSetBeforeWithTheSameCopiesAndRedoComesBack) {
    Start();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a", "shoes_a"));
    // The address is kept, not the name: an item found in both sets must stay the very same object
    // through undo and redo, and a new copy of the same hair would fail.
    const EquippableItem* hairCopy = TheDoll().GetDisplayedItem(Item("hair_a"));
    Toggle("costume");  // pushes off the dress and the shoes
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
    // One press that puts on the costume and takes off two items is a single step, so one undo
    // brings both back.
    EXPECT_EQ(TheLooks().History().Length(), 1u);

    TheLooks().Undo();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a", "shoes_a"));
    EXPECT_EQ(TheDoll().GetDisplayedItem(Item("hair_a")), hairCopy) << "the hair kept its copy";
    ExpectMarksAgree();
    EXPECT_EQ(TheLooks().History().Position(), 0u);

    TheLooks().Redo();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
    EXPECT_EQ(TheDoll().GetDisplayedItem(Item("hair_a")), hairCopy);
    ExpectMarksAgree();
    ExpectSlotRules();
}

TEST_F(LooksScreenTest, TheUndoAndRedoButtonsTakePressesOnlyWhenThereIsAStep) {
    Start();
    // Looks the button up by name on each call. After a change a frame is run before the flags are
    // read again.
    auto interactable = [this](const char* name) {
        return rig.ObjectNamed(name).GetComponent<platform::Button>()->interactable;
    };
    EXPECT_FALSE(interactable("BtnUndo"));
    EXPECT_FALSE(interactable("BtnRedo"));
    Toggle("costume");
    rig.Step();
    EXPECT_TRUE(interactable("BtnUndo"));
    EXPECT_FALSE(interactable("BtnRedo"));
    TheLooks().Undo();
    rig.Step();
    EXPECT_FALSE(interactable("BtnUndo"));
    EXPECT_TRUE(interactable("BtnRedo"));
}

TEST_F(LooksScreenTest, ANewChangeAfterUndoDropsTheRedoSteps) {
    Start();
    Toggle("costume");
    Toggle("hair_a");  // the hair must stay: no step
    TheLooks().Undo();
    Toggle("shoes_a");  // takes the shoes off
    EXPECT_FALSE(TheLooks().History().CanRedo());
    // The costume step was undone and then replaced by taking off the shoes, so one step is left,
    // and the redo that follows has nothing to do.
    EXPECT_EQ(TheLooks().History().Length(), 1u);
    TheLooks().Redo();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a"));
}

TEST_F(LooksScreenTest, SixtyStepsUndoBackToTheStartInOrder) {
    Start();
    // seen[0] is the start and seen[i] the set after i presses, 61 entries in the end.
    std::vector<std::vector<std::string>> seen = {Worn()};
    // Every press must change the set or the step count falls short of 60. One round goes: costume
    // replaces dress and shoes, the dress replaces the costume, shoes on, shoes off, dress off.
    // That leaves only the hair, from which the next round starts. Sixty steps also stay below the
    // history's limit, so the start can still be reached.
    const char* presses[] = {"costume", "dress_a", "shoes_a", "shoes_a", "dress_a"};
    for (int i = 0; i < 60; ++i) {
        Toggle(presses[i % 5]);
        seen.push_back(Worn());
    }
    ASSERT_EQ(TheLooks().History().Length(), 60u);
    // The first undo leads from seen[60] to seen[59] and the last to seen[0]; the order of wearing
    // is compared too.
    for (int i = 59; i >= 0; --i) {
        TheLooks().Undo();
        EXPECT_EQ(Worn(), seen[static_cast<size_t>(i)]) << "after undo to step " << i;
    }
    ExpectSlotRules();
}

TEST_F(LooksScreenTest, ControlZUndoesAndControlYRedoes) {
    Start();
    Toggle("costume");
    // Control stays down through both shortcuts, while Z is let go before Y is pressed so that
    // each key is a new press.
    rig.script.KeyDown(platform::Key::LeftControl);
    rig.script.KeyDown(platform::Key::Z);
    rig.Step();
    rig.script.KeyUp(platform::Key::Z);
    rig.Step();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a", "shoes_a"));
    rig.script.KeyDown(platform::Key::Y);
    rig.Step();
    rig.script.KeyUp(platform::Key::Y);
    rig.script.KeyUp(platform::Key::LeftControl);
    rig.Step();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
    // Z alone is no undo.
    rig.script.KeyDown(platform::Key::Z);
    // There is a step to undo at this point, so an unchanged set shows that the key was ignored
    // and not that the history was empty.
    rig.Step();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
}

TEST_F(LooksScreenTest, AColourSetIsOneStepAndPartOfTheLastLook) {
    json dress = rig.ContentFile("Templates/Items/dress_a.json");
    // The dress gets a renderer so that it has a material to tint. The file has to be written
    // before Start, which loads the template.
    dress["objects"][0]["components"].push_back({{"id", 3}, {"class", "SpriteRenderer"}});
    rig.WriteContentFile("Templates/Items/dress_a.json", dress);
    Start();
    // Asks for the worn copy anew each time, because picking the doll again makes another one and
    // a kept pointer would be stale.
    auto tintOf = [this] {
        return TheDoll()
            .GetDisplayedItem(Item("dress_a"))
            ->GetGameObject()
            .GetComponent<platform::Renderer>()
            ->GetMaterial()
            .color;
    };
    const platform::Color red{1.0f, 0.2f, 0.2f, 1.0f};
    TheDoll()
        .GetDisplayedItem(Item("dress_a"))
        ->GetGameObject()
        .GetComponent<platform::Renderer>()
        ->GetMaterial()
        .color = red;
    TheLooks().WornSetChanged();  // the colour picker's close button
    EXPECT_EQ(TheLooks().History().Length(), 1u);
    const Look& last = *rig.Host().Looks().Find("Dolls/Anna")->last;
    ASSERT_EQ(last.items.size(), 3u);
    // The look lists its items in wearing order, hair, dress, shoes, so index 1 is the dress.
    EXPECT_EQ(last.items[1].tint, red);

    TheLooks().Undo();
    EXPECT_EQ(tintOf(), platform::Color::White());
    TheLooks().Redo();
    EXPECT_EQ(tintOf(), red);
    PickAgain();
    EXPECT_EQ(tintOf(), red) << "the last look keeps the colour";
}

TEST_F(LooksScreenTest, APickedDollWearsItsLastLookAndAResetStartsFromTheDefaults) {
    Start();
    Toggle("costume");
    Toggle("hair_a");
    PickAgain();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
    EXPECT_EQ(TheLooks().History().Length(), 0u) << "a new doll starts a new history";
    ExpectMarksAgree();

    Screen().OnBtnResetPressed();
    rig.Step();
    StartDoll();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a", "shoes_a"));
    const DollLooks* kept = rig.Host().Looks().Find("Dolls/Anna");
    ASSERT_NE(kept, nullptr);
    // The costume look had two items, hair and costume; three show that starting after the reset
    // has replaced it.
    EXPECT_EQ(kept->last->items.size(), 3u) << "the defaults are the last look now";
}

TEST_F(LooksScreenTest, WithTheSwitchOffADollStartsInItsDefaultItems) {
    // Set before Start, since the component takes its fields from the scene when that is loaded.
    rig.ComponentFields("Looks", "Looks")["keepLastLook"] = false;
    Start();
    Toggle("costume");
    PickAgain();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a", "shoes_a"));
}

TEST_F(LooksScreenTest, ALockedOrUnknownItemOfTheLastLookIsLeftOutWithOneInfoLine) {
    // Stored before the first start, so the doll has a last look at once: a locked item, one
    // without a template, and one that can be worn.
    rig.Host().Looks().SetLast("Dolls/Anna", Look{{{"Items/hair_b", std::nullopt},
                                                   {"Items/gone", std::nullopt},
                                                   {"Items/shoes_a", std::nullopt}}});
    platform::LogCapture log;
    Start();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "shoes_a"))
        << "the locked hair is left out; the default hair stays, its slot must stay filled";
    std::vector<std::string> lines;
    for (const std::string& line : log.Infos()) {
        if (line.find("without the items") != std::string::npos) {
            lines.push_back(line);
        }
    }
    // Two items are left out for two different reasons, yet both must be told in the same line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("no longer in the game: Items/gone"));
    EXPECT_THAT(lines[0], ::testing::HasSubstr("locked: Items/hair_b"));
}

TEST_F(LooksScreenTest, SavedLooksArePutOnInOneStepAndDeletedAfterTheQuestion) {
    Start();
    TheLooks().OpenLooks();
    TheLooks().SaveLook();  // the defaults
    Toggle("costume");
    TheLooks().SaveLook();
    Toggle("dress_a");
    TheLooks().SaveLook();
    ASSERT_EQ(TheLooks().SavedLookCount(), 3u);
    EXPECT_NE(rig.Object("LookCard2"), nullptr);

    TheLooks().OnDeleteLookPressed(Ref<GameObject>(rig.Object("BtnDeleteLook0")));
    EXPECT_TRUE(rig.ObjectNamed("PopupDeleteLookQ").IsActiveSelf());
    TheLooks().OnDeleteLookA(false);
    EXPECT_EQ(TheLooks().SavedLookCount(), 3u) << "no deletes nothing";
    TheLooks().OnDeleteLookPressed(Ref<GameObject>(rig.Object("BtnDeleteLook0")));
    TheLooks().OnDeleteLookA(true);
    ASSERT_EQ(TheLooks().SavedLookCount(), 2u);
    // The third card is no longer needed for two looks; it is hidden, not destroyed, so it can
    // still be found by name.
    EXPECT_FALSE(rig.ObjectNamed("LookCard2").IsActiveSelf());

    const size_t steps = TheLooks().History().Length();
    // Deleting the first look moved the others up: card 0 now stands for the costume and card 1
    // for the dress without shoes.
    TheLooks().OnLookCardPressed(Ref<GameObject>(rig.Object("LookCard0")));  // the costume
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
    EXPECT_EQ(TheLooks().History().Length(), steps + 1);
    TheLooks().Undo();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "dress_a"));
    TheLooks().Redo();
    EXPECT_THAT(Worn(), ::testing::ElementsAre("hair_a", "costume"));
    ExpectMarksAgree();
}

class RandomiseTest : public LooksScreenTest {
protected:
    // Runs after the base constructor and before the scene is loaded. Three tabs take part in the
    // draw, and the weight for the shoes lets them be left off, without which a dress would never
    // come up alone.
    RandomiseTest() {
        for (const char* tab : {"GroupHair", "GroupDress", "GroupShoes"}) {
            rig.ComponentFields(tab, "EquippableItemGroup")["random"] = true;
        }
        rig.ComponentFields("GroupShoes", "EquippableItemGroup")["randomNothingWeight"] = 1.0;
    }
    // Seeds first, so a result depends on the seed and not on draws made earlier in the test. The
    // slot rules and locks are checked after every single look, not just at the end.
    std::vector<std::vector<std::string>> Run(int times, std::uint64_t seed) {
        rig.Host().Looks().SetRandomSeed(seed);
        std::vector<std::vector<std::string>> looks;
        for (int i = 0; i < times; ++i) {
            TheLooks().Randomise();
            looks.push_back(Worn());
            ExpectSlotRules();
            EXPECT_FALSE(TheDoll().HasItemEquipped(Item("hair_b"))) << "locked";
            EXPECT_FALSE(TheDoll().HasItemEquipped(Item("dress_b"))) << "locked";
            // Stops at the first failure, which would otherwise be reported again for up to a
            // thousand looks.
            if (::testing::Test::HasFailure()) {
                break;
            }
        }
        return looks;
    }
};

TEST_F(RandomiseTest, AThousandLooksKeepTheSlotRulesNeverWearALockAndRepeatWithTheSeed) {
    Start();
    const auto first = Run(1000, 42);
    // The second run begins in whatever the first one left on the doll, so equal results also show
    // that a random look does not depend on what was worn before.
    const auto second = Run(1000, 42);
    EXPECT_EQ(first, second);
    std::set<std::vector<std::string>> distinct(first.begin(), first.end());
    EXPECT_GE(distinct.size(), 3u) << "dress, costume, and dress without shoes all come up";
    // Another seed must give another sequence; its 50 looks are held against the first 50 of seed
    // 42.
    EXPECT_NE(Run(50, 43),
              std::vector<std::vector<std::string>>(first.begin(), first.begin() + 50));
}

TEST_F(RandomiseTest, ARunWithoutASeedThrowsAsEveryOtherSuchRun) {
    Start();
    std::vector<std::vector<std::string>> first;
    // No seed is set before these draws, so they show the state a run starts with; Run then sets
    // seed 0 and has to repeat them.
    for (int i = 0; i < 20; ++i) {
        TheLooks().Randomise();
        first.push_back(Worn());
    }
    EXPECT_EQ(first, Run(20, 0)) << "a run that repeats exactly starts from seed 0";
}

TEST_F(RandomiseTest, AnUnlockedItemIsDrawnToo) {
    // The locked dress sits at position 1 of the dress tab (tab 1).
    rig.settings->SetInt("Lock1index_group1", 1);
    // The lock setting is stored before the scene starts, so the dress is already open when the
    // doll is dressed.
    Start();
    rig.Host().Looks().SetRandomSeed(1);
    bool woreIt = false;
    // The fixed seed makes the outcome the same every time. Up to 200 draws give the dress its
    // chance, and the loop ends with the first look that has it.
    for (int i = 0; i < 200 && !woreIt; ++i) {
        TheLooks().Randomise();
        woreIt = TheDoll().HasItemEquipped(Item("dress_b"));
    }
    EXPECT_TRUE(woreIt);
}

}  // namespace
}  // namespace game
