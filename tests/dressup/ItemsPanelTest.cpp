// The items panel: the pooled buttons, their icons and lock overlays, and dressing by press.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "effects/BtnBlur.h"
#include "platform/ui/Button.h"

namespace {

using game::GameDressUp;
using game::testing::DressUpRig;
using game::testing::GeneratedGroup;
using platform::GameObject;
using platform::Ref;

// Drives a loaded dress-up screen through a rig and checks what its item buttons show and do. The
// constructor picks the preset doll before the scene loads; a test then sets its own groups and
// stored settings if it needs them, calls Load, and only after that uses the screen and its
// objects. Presses mostly go through the button components, and the results are read back from
// sprites, active flags, lock overlays and the doll. The helpers that look at items see the
// selected tab only, so the tab has to be selected before they are asked about its items.
class ItemsPanelTest : public ::testing::Test {
protected:
    ItemsPanelTest() { rig.UsePresetDoll(); }

    void Load() { ASSERT_TRUE(rig.Load()); }
    GameDressUp& Screen() { return rig.Screen(); }
    GameObject& Object(const std::string& name) { return rig.ObjectNamed(name); }
    // Index 3 gives "BtnItem3". The scene's own buttons and the copies made for the pool share
    // this naming, so a test need not know which kind it presses.
    static std::string Button(size_t i) { return "BtnItem" + std::to_string(i); }
    // Serves tab buttons as well as item buttons. The named object must carry a Button component,
    // because the result is used without a null check.
    void Press(const std::string& name) { Object(name).GetComponent<platform::Button>()->Press(); }
    // The raw pointer is for comparing identity with the screen's two background sprites; it owns
    // nothing.
    const platform::Sprite* Background(const std::string& button) {
        return Object(button).GetComponent<platform::Image>()->sprite.Get();
    }
    // "worn" or "-" for each item button in use.
    std::vector<std::string> Backgrounds() {
        std::vector<std::string> out;
        // Counts the items of the selected tab, not the pool, so hidden spare buttons add no
        // entries.
        for (size_t i = 0; i < Screen().GetItemsInSelectedGroup().size(); ++i) {
            const platform::Sprite* s = Background(Button(i));
            // A sprite that is neither of the two backgrounds becomes "?", so it fails a
            // comparison instead of passing for an unworn item.
            out.push_back(s == Screen().btn_item_equipped.Get() ? "worn"
                          : s == Screen().btn_item.Get()        ? "-"
                                                                : "?");
        }
        return out;
    }
    // Asks the doll rather than the button's background, so a test can check the dressing and its
    // painting independently of each other.
    bool Worn(const std::string& itemName) {
        for (const auto& item : Screen().GetItemsInSelectedGroup()) {
            if (item->GetGameObject().GetName() == itemName) {
                return Screen().doll->HasItemEquipped(*item);
            }
        }
        // Without the recorded failure, a misspelt name would return false and satisfy an
        // EXPECT_FALSE.
        ADD_FAILURE() << itemName << " is not in the selected tab";
        return false;
    }
    // Which of the buttons 0..count-1 are active.
    std::vector<bool> ActiveButtons(size_t count) {
        std::vector<bool> out;
        for (size_t i = 0; i < count; ++i) {
            // Indexes the pool directly, so the count must not exceed the pool's size.
            out.push_back(Screen().GetBtnItems()[i]->IsActiveSelf());
        }
        return out;
    }
    glm::vec2 PanelSize() {
        return Object("PanelItems").GetComponent<platform::RectTransform>()->GetSizeDelta();
    }

    // GoogleTest builds a new fixture for each test, so the rig and its changes are not shared
    // between tests.
    DressUpRig rig{DRESSUP_TEST_DATA};
};

// The scene brings two buttons, so five items need 5 - 2 = 3 copies. Position, parent, name and
// lock name are checked for originals and copies alike.
TEST_F(ItemsPanelTest, AFirstTabOfFiveItemsAddsThreeCopiesOfTheFirstButton) {
    rig.SetGroups({GeneratedGroup::Items(5)});
    Load();

    const auto& pool = Screen().GetBtnItems();
    // Fatal on purpose: the checks below index buttons up to 3.
    ASSERT_EQ(pool.size(), 5u);
    GameObject& panel = Object("PanelItems");
    for (size_t i = 0; i < pool.size(); ++i) {
        const GameObject& button = *pool[i];
        EXPECT_EQ(button.GetName(), Button(i));
        EXPECT_EQ(button.GetParent(), &panel);
        EXPECT_TRUE(button.IsActiveSelf());
        // The scene's buttons stand at x 100 and 300: a step of 200.
        EXPECT_EQ(button.GetTransform().GetLocalPosition(), glm::vec3(100.0f + 200.0f * i, 0, 0))
            << button.GetName();
        // Child 0 of a button is the icon and child 1 the lock. Numbering the lock by its button
        // lets the lock tests find it by name.
        EXPECT_EQ(button.GetChild(1)->GetName(), "Lock" + std::to_string(i));
    }
    // The width is the item count times the step: 5 * 200 = 1000.
    EXPECT_EQ(PanelSize(), glm::vec2(1000, 0));

    // A copy's binding passes the copy itself: pressing the fourth button puts on item 3.
    Press(Button(3));
    EXPECT_TRUE(Screen().doll->HasItemEquipped(*Screen().GetItemsInSelectedGroup()[3]));
    EXPECT_EQ(Background(Button(3)), Screen().btn_item_equipped.Get());
}

TEST_F(ItemsPanelTest, ASmallerTabReusesThePoolWithoutMakingOrDestroyingAnything) {
    rig.SetGroups({GeneratedGroup::Items(20), GeneratedGroup::Items(12)});
    Load();
    rig.Step();
    // A copy, not a reference: it keeps the pool as it was before the tab change, so the later
    // comparison notices a replaced button.
    const std::vector<Ref<GameObject>> pool = Screen().GetBtnItems();
    ASSERT_EQ(pool.size(), 20u);
    auto& scrollView = *Object("ScrollRectItems").GetComponent<platform::ScrollRect>();
    // Scrolled away from the start first, so that the final check for 0 proves a reset.
    scrollView.SetHorizontalNormalizedPosition(0.8f);
    const size_t objectsBefore = rig.world.Registry().LiveCount();

    Screen().SelectItemGroup(1);
    rig.Step();

    // An equal count alone would miss one object destroyed and another made; the pool comparison
    // that follows covers that for the buttons.
    EXPECT_EQ(rig.world.Registry().LiveCount(), objectsBefore);
    EXPECT_EQ(Screen().GetBtnItems(), pool);
    std::vector<bool> expected(20, false);
    // Buttons 0 to 11 stay active and 12 to 19 are hidden.
    std::fill(expected.begin(), expected.begin() + 12, true);
    EXPECT_EQ(ActiveButtons(20), expected);
    EXPECT_EQ(PanelSize(), glm::vec2(12 * 200, 0));
    EXPECT_NEAR(scrollView.GetHorizontalNormalizedPosition(), 0.0f, 1e-6f);
}

// The pool holds the scene's two buttons and one copy. One item must hide button 1, which is the
// scene's, and an empty tab must hide button 0 too, while the pool keeps all three.
TEST_F(ItemsPanelTest, TabsOfOneAndNoItemsHideTheScenesButtonsToo) {
    rig.SetGroups({GeneratedGroup::Items(3), GeneratedGroup::Items(1), GeneratedGroup::Items(0)});
    Load();

    Screen().SelectItemGroup(1);
    EXPECT_EQ(ActiveButtons(3), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(PanelSize(), glm::vec2(200, 0));

    Screen().SelectItemGroup(2);
    EXPECT_EQ(ActiveButtons(3), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(PanelSize(), glm::vec2(0, 0));
    EXPECT_EQ(Screen().GetBtnItems().size(), 3u);
}

TEST_F(ItemsPanelTest, ALockOverlayShowsForALockedItemUntilItsKeyHoldsAValue) {
    // Tab 0: items 0 to 2 locked. Stored unlocks: positions 1 (1), 2 (7) and 4 (1).
    rig.SetGroups({GeneratedGroup::Items(5).Locked({0, 1, 2})});
    // The key is built from the item's position and then the tab: position 1 in tab 0 is
    // "Lock1index_group0".
    rig.settings->SetInt("Lock1index_group0", 1);
    rig.settings->SetInt("Lock2index_group0", 7);
    rig.settings->SetInt("Lock4index_group0", 1);
    Load();

    struct Case {
        int position;
        bool overlayShown;
    };
    const Case cases[] = {
        {0, true},   // locked, key absent
        {1, false},  // locked, unlocked for good
        {2, false},  // any value other than 0 counts as unlocked
        {3, false},  // not locked
        {4, false},  // not locked, whatever the key holds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Object("Lock" + std::to_string(c.position)).IsActiveSelf(), c.overlayShown)
            << "position " << c.position;
    }
}

// Six tabs lock the same position, but only tab 2 has a stored unlock, so a key that left out the
// tab would unlock them all.
TEST_F(ItemsPanelTest, UnlocksBelongToAPositionWithinATab) {
    const GeneratedGroup lockedAtThree = GeneratedGroup::Items(4).Locked({3});
    rig.SetGroups(std::vector<GeneratedGroup>(6, lockedAtThree));
    rig.settings->SetInt("Lock3index_group2", 1);
    Load();

    struct Case {
        int tab;
        bool overlayShown;
    };
    // Tab 2 comes twice because the tabs share button 3: its overlay has to disappear again after
    // a locked tab has shown it.
    const Case cases[] = {{2, false}, {5, true}, {0, true}, {2, false}};
    for (const Case& c : cases) {
        Screen().SelectItemGroup(c.tab);
        EXPECT_EQ(Object("Lock3").IsActiveSelf(), c.overlayShown) << "tab " << c.tab;
    }
}

TEST_F(ItemsPanelTest, ButtonsShowTheItemsIconsOrTheirPictures) {
    Load();
    Screen().SelectItemGroup(1);  // dress_a, dress_b (tinted icon), costume (no icon)
    // Looks the button up on each call and takes its first child, which carries the icon's image.
    const auto icon = [&](size_t i) {
        return Object(Button(i)).GetChild(0)->GetComponent<platform::Image>();
    };

    EXPECT_EQ(icon(0)->sprite, rig.resources.Load<platform::Sprite>("Sprites/Icons/dress_a"));
    EXPECT_EQ(icon(0)->color, platform::Color::White());
    EXPECT_EQ(icon(1)->sprite, rig.resources.Load<platform::Sprite>("Sprites/Icons/dress_b"));
    EXPECT_EQ(icon(1)->color, (platform::Color{1, 0.5f, 0.5f, 1}));
    // Without an icon the item's own sprite renderer gives the picture; the colour stays white.
    EXPECT_EQ(icon(2)->sprite, rig.resources.Load<platform::Sprite>("Sprites/Items/costume"));
    EXPECT_EQ(icon(2)->color, platform::Color::White());
}

// The fixture's dressing: hair_a, dress_a and (the doll's own) shoes_a are worn at the start;
// Hair may never be left empty.
TEST_F(ItemsPanelTest, PressingAWornItemInASlotThatMustStayFilledLeavesItOn) {
    Load();
    ASSERT_THAT(Backgrounds(), ::testing::ElementsAre("worn", "-"));  // hair_a, hair_b

    Press(Button(0));
    EXPECT_TRUE(Worn("hair_a"));
    EXPECT_THAT(Backgrounds(), ::testing::ElementsAre("worn", "-"));

    // Replaced by pressing another item for the same slot.
    Press(Button(1));
    EXPECT_FALSE(Worn("hair_a"));
    EXPECT_TRUE(Worn("hair_b"));
    EXPECT_THAT(Backgrounds(), ::testing::ElementsAre("-", "worn"));
}

// Nothing replaces the dress here, so its slot ends up empty and all three buttons show the unworn
// background.
TEST_F(ItemsPanelTest, PressingAWornItemElsewhereTakesItOff) {
    Load();
    Screen().SelectItemGroup(1);
    ASSERT_THAT(Backgrounds(), ::testing::ElementsAre("worn", "-", "-"));

    Press(Button(0));
    EXPECT_FALSE(Worn("dress_a"));
    EXPECT_THAT(Backgrounds(), ::testing::ElementsAre("-", "-", "-"));
}

TEST_F(ItemsPanelTest, PuttingOnAnItemRepaintsTheItemsItPushedOff) {
    Load();
    Screen().SelectItemGroup(1);

    Press(Button(2));  // the costume takes the Dress and Shoes slots
    EXPECT_TRUE(Worn("costume"));
    EXPECT_FALSE(Worn("dress_a"));
    EXPECT_THAT(Backgrounds(), ::testing::ElementsAre("-", "-", "worn"));
    // The doll's children also show that the shoes went, which Worn cannot tell because shoes_a is
    // not in this tab. ElementsAre fixes the order too: the background and hair stay in front and
    // the costume comes last.
    EXPECT_THAT(
        [&] {
            std::vector<std::string> names;
            for (const GameObject* child : Screen().doll->GetGameObject().Children()) {
                names.push_back(child->GetName());
            }
            return names;
        }(),
        ::testing::ElementsAre("bg", "hair_a(Clone)", "costume(Clone)"));
}

TEST_F(ItemsPanelTest, AnItemPressEndsTheBlurredModeUnlessTheLastTabPressedWasPastTheFirst) {
    struct Case {
        const char* label;
        int storedGroupIndex;  // below -100: nothing stored
        bool blurredAfter;
    };
    // Only a stored index above 0 keeps the blur; 0, -1 and a missing value all end it.
    const Case cases[] = {
        {"nothing stored", -1000, false},
        {"first tab", 0, false},
        {"a press off the tabs", -1, false},
        {"second tab", 1, true},
        {"fourth tab", 3, true},
    };
    for (const Case& c : cases) {
        // A rig of its own for each case, because the stored index has to be in place before the
        // screen loads.
        DressUpRig r(DRESSUP_TEST_DATA);
        r.UsePresetDoll();
        // -1 passes this test and is really stored, while -1000 leaves the key absent.
        if (c.storedGroupIndex > -100) {
            r.settings->SetInt("group_index", c.storedGroupIndex);
        }
        ASSERT_TRUE(r.Load());
        // Fetched after each Load, since the rig of the previous case is destroyed by then.
        game::BtnBlur& blur = *game::BtnBlur::Instance;
        blur.BlurElements();

        r.ObjectNamed("BtnItem1").GetComponent<platform::Button>()->Press();

        EXPECT_EQ(blur.IsBlurred(), c.blurredAfter) << c.label;
    }
}

TEST_F(ItemsPanelTest, APressOffThePoolDressesNothingButStillEndsTheBlurredMode) {
    Load();
    game::BtnBlur& blur = *game::BtnBlur::Instance;
    blur.BlurElements();

    // Calls the handler directly with a tab button, an object that is not in the pool and so
    // matches no item.
    Screen().OnItemBtnPressed(Ref<GameObject>(&Object("BtnItemGroup0")));

    // Both hair items are checked: nothing was taken off and nothing put on.
    EXPECT_TRUE(Worn("hair_a"));
    EXPECT_FALSE(Worn("hair_b"));
    EXPECT_FALSE(blur.IsBlurred());
}

TEST_F(ItemsPanelTest, ATabPressThenAnItemPressKeepsTheBlurOnlyPastTheFirstTab) {
    Load();
    game::BtnBlur& blur = *game::BtnBlur::Instance;

    Press("BtnItemGroup1");
    blur.BlurElements();
    Press(Button(0));
    EXPECT_TRUE(blur.IsBlurred());

    // The mode is still on from the first half, so it is not switched on again before these
    // presses.
    Press("BtnItemGroup0");
    Press(Button(0));
    EXPECT_FALSE(blur.IsBlurred());
}

}  // namespace
