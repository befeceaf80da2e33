// The tab strip: one button per item group, the selection, the press handler and the arrows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "effects/CamSize.h"
#include "locks/Locking.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"

namespace {

using game::GameDressUp;
using game::testing::DressUpRig;
using game::testing::GeneratedGroup;
using game::testing::GeneratedGroupIconKey;
using platform::GameObject;
using platform::Ref;

// The constructor asks for a preset doll, so once Load() has run the game has started and tab 0 is
// selected, with no doll to pick first. Changes to the groups have to be made before Load().
class TabStripTest : public ::testing::Test {
protected:
    TabStripTest() { rig.UsePresetDoll(); }

    void Load() { ASSERT_TRUE(rig.Load()); }
    GameDressUp& Screen() { return rig.Screen(); }
    GameObject& Object(const std::string& name) { return rig.ObjectNamed(name); }
    void PressButton(const std::string& name) {
        Object(name).GetComponent<platform::Button>()->Press();
    }
    // Returns the bare pointer, so tests compare which sprite asset is shown and not how it looks.
    const platform::Sprite* Background(const std::string& button) {
        return Object(button).GetComponent<platform::Image>()->sprite.Get();
    }
    bool Flag(const char* object, const char* flag) {
        return Object(object).GetComponent<platform::Animator>()->GetBool(flag);
    }
    glm::vec2 SizeOf(const char* name) {
        return Object(name).GetComponent<platform::RectTransform>()->GetSizeDelta();
    }

    DressUpRig rig{DRESSUP_TEST_DATA};
};

// Covers fewer tabs than the two template buttons, as many, and more. Spare templates are switched
// off but stay in the scene, and tabs beyond the second get copies.
TEST_F(TabStripTest, TheStripHasOneButtonPerTabLaidOutByTheTemplatesStep) {
    // The scene's two templates stand at x 75 and 225: a step of 150 along x.
    struct Case {
        int groups;
        std::vector<std::string> buttons;  // the strip's buttons, in tab order
        bool secondTemplateActive;
    };
    const Case cases[] = {
        {0, {}, false},
        {1, {"BtnItemGroup0"}, false},
        {2, {"BtnItemGroup0", "BtnItemGroup1"}, true},
        {5,
         {"BtnItemGroup0", "BtnItemGroup1", "BtnItemGroup2", "BtnItemGroup3", "BtnItemGroup4"},
         true},
    };
    for (const Case& c : cases) {
        DressUpRig r(DRESSUP_TEST_DATA);
        r.UsePresetDoll();
        r.SetGroups(std::vector<GeneratedGroup>(size_t(c.groups), GeneratedGroup::Items(1)));
        // Keeps the lines logged while loading in a capture; this test looks only at the strip.
        platform::LogCapture quiet;  // no tabs is a setup error
        ASSERT_TRUE(r.Load());
        const GameDressUp& screen = r.Screen();
        const std::string label = std::to_string(c.groups) + " tabs";

        // The sizes must agree before the loop, which indexes the strip's buttons by the expected
        // names.
        ASSERT_EQ(screen.GetBtnItemGroups().size(), c.buttons.size()) << label;
        GameObject& panel = r.ObjectNamed("PanelItemGroups");
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            const GameObject* button = screen.GetBtnItemGroups()[i].Get();
            ASSERT_NE(button, nullptr) << label;
            EXPECT_EQ(button->GetName(), c.buttons[i]) << label;
            EXPECT_EQ(button->GetParent(), &panel) << label;
            // The first template's x plus one step per tab: tab 4 stands at 75 + 4 * 150 = 675.
            EXPECT_EQ(button->GetTransform().GetLocalPosition(),
                      glm::vec3(75.0f + 150.0f * float(i), 0, 0))
                << label << ", tab " << i;
            // The icon sits on the button's first child. Comparing it for each tab shows that a
            // copied button gets its own group's icon and does not keep the template's.
            EXPECT_EQ(button->GetChild(0)->GetComponent<platform::Image>()->sprite,
                      r.resources.Load<platform::Sprite>(GeneratedGroupIconKey(i)))
                << label << ", tab " << i;
        }
        EXPECT_EQ(r.ObjectNamed("BtnItemGroup0").IsActiveSelf(), c.groups >= 1) << label;
        EXPECT_EQ(r.ObjectNamed("BtnItemGroup1").IsActiveSelf(), c.secondTemplateActive) << label;
        // Both templates exist whatever the number of tabs, so the first name that must be missing
        // is BtnItemGroup2 for zero, one or two tabs and BtnItemGroup5 for five.
        EXPECT_EQ(r.Object("BtnItemGroup" + std::to_string(std::max(c.groups, 2))), nullptr)
            << label << ": no copy beyond the last tab";
        // At least one step long, measured from the two templates.
        EXPECT_EQ(panel.GetComponent<platform::RectTransform>()->GetSizeDelta(),
                  glm::vec2(150.0f * float(c.groups), 0))
            << label;
    }
}

TEST_F(TabStripTest, ExactlyTheSelectedTabShowsTheSelectedBackground) {
    rig.SetGroups(std::vector<GeneratedGroup>(5, GeneratedGroup::Items(2)));
    Load();
    const platform::Sprite* normal = Screen().btn_item_group.Get();
    const platform::Sprite* selected = Screen().btn_item_group_selected.Get();
    // If both backgrounds were the same sprite, the loop below would pass whichever tab was
    // selected.
    ASSERT_NE(normal, selected);

    Screen().SelectItemGroup(3);

    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 3);
    // Looks at all five buttons, so tab 0, selected while loading, must have gone back to the
    // normal background.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Background("BtnItemGroup" + std::to_string(i)), i == 3 ? selected : normal)
            << "tab " << i;
    }
    // The lock controller hears of the selection.
    EXPECT_EQ(game::Locking::Instance(rig.world)->index_group, 3);
}

TEST_F(TabStripTest, ATabMarkedForPortraitZoomSwitchesItOnAndTheNextTabOff) {
    // The fixture's third tab (shoes) is marked; its button is a copy of the first template,
    // so this press also shows that the copy's binding points at the copy.
    Load();
    // Goes through the button and its binding, so the handler has to find the tab's index from the
    // button it is given.
    PressButton("BtnItemGroup2");
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 2);
    EXPECT_TRUE(Flag("BtnPortert", "portret"));
    EXPECT_TRUE(Flag("Main Camera", "camSize"));
    EXPECT_TRUE(game::CamSize::Instance->portret);
    EXPECT_EQ(rig.Setting("group_index"), 2);

    // Pressed again, the zoom stays on: it is forced, not toggled.
    PressButton("BtnItemGroup2");
    EXPECT_TRUE(Flag("Main Camera", "camSize"));
    EXPECT_TRUE(game::CamSize::Instance->portret);

    // Tab 0 is not marked for the zoom, so selecting it has to switch off what tab 2 forced on.
    PressButton("BtnItemGroup0");
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 0);
    EXPECT_FALSE(Flag("BtnPortert", "portret"));
    EXPECT_FALSE(Flag("Main Camera", "camSize"));
    EXPECT_EQ(rig.Setting("group_index"), 0);
}

TEST_F(TabStripTest, PressingTheSelectedTabAgainRefillsThePanelFromItsStart) {
    // Twenty items make the list longer than its view, so there is a distance to scroll and the
    // position set below can hold.
    rig.SetGroups({GeneratedGroup::Items(20), GeneratedGroup::Items(3)});
    Load();
    auto& items = *Object("ScrollRectItems").GetComponent<platform::ScrollRect>();
    items.SetHorizontalNormalizedPosition(0.6f);
    // Checks the premise: without a list that really moved, the 0 expected after the press would
    // prove nothing.
    ASSERT_NEAR(items.GetHorizontalNormalizedPosition(), 0.6f, 1e-4f);

    // Tab 0 is already selected from loading, so this press changes no index and shows only the
    // refill.
    PressButton("BtnItemGroup0");

    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 0);
    EXPECT_NEAR(items.GetHorizontalNormalizedPosition(), 0.0f, 1e-6f);
}

TEST_F(TabStripTest, APressThatIsNotOnATabChangesNothingButStoresMinusOne) {
    Load();
    PressButton("BtnItemGroup2");  // zoom on, tab 2
    // BtnItem0 is an item's button. It exists in the scene but is not in the strip, so no tab
    // index can be found for it.
    Screen().OnItemGroupBtnPressed(Ref<GameObject>(&Object("BtnItem0")));

    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 2);
    EXPECT_TRUE(Flag("BtnPortert", "portret"));
    EXPECT_TRUE(Flag("Main Camera", "camSize"));
    // The fallback of 99 tells a stored -1 apart from a key that was not written.
    EXPECT_EQ(rig.Setting("group_index", 99), -1);

    // A null button is accepted too: the setting still holds -1 after the call.
    Screen().OnItemGroupBtnPressed(nullptr);
    EXPECT_EQ(rig.Setting("group_index", 99), -1);
}

// The arrows clamp the list's normalised position along the items list's axis and add to the
// scroll view's velocity.
class TabStripArrowsTest : public TabStripTest {
protected:
    // The base constructor has already chosen the preset doll; this only adds the groups, still
    // ahead of Load().
    TabStripArrowsTest() {
        // Both lists longer than their 1000-unit views: 20 tabs of 150, 20 items of 200.
        rig.SetGroups(std::vector<GeneratedGroup>(20, GeneratedGroup::Items(20)));
    }
    platform::ScrollRect& ScrollView(const char* name) {
        return *Object(name).GetComponent<platform::ScrollRect>();
    }
};

TEST_F(TabStripArrowsTest, EachArrowAddsItsVelocity) {
    Load();
    struct Case {
        void (GameDressUp::*arrow)();
        const char* scrollView;
        glm::vec2 added;
    };
    // The signs run against the named direction on the x axis: Left adds 500 and Right takes 500
    // away. On y, Up takes away and Down adds.
    const Case cases[] = {
        {&GameDressUp::ScrollUpItemGroupsList, "ScrollRectItemGroups", {0, -500}},
        {&GameDressUp::ScrollDownItemGroupsList, "ScrollRectItemGroups", {0, 500}},
        {&GameDressUp::ScrollLeftItemGroupsList, "ScrollRectItemGroups", {500, 0}},
        {&GameDressUp::ScrollRightItemGroupsList, "ScrollRectItemGroups", {-500, 0}},
        {&GameDressUp::ScrollUpItemsList, "ScrollRectItems", {0, -500}},
        {&GameDressUp::ScrollDownItemsList, "ScrollRectItems", {0, 500}},
        {&GameDressUp::ScrollLeftItemsList, "ScrollRectItems", {500, 0}},
        {&GameDressUp::ScrollRightItemsList, "ScrollRectItems", {-500, 0}},
    };
    for (const Case& c : cases) {
        platform::ScrollRect& view = ScrollView(c.scrollView);
        // Within the clamp's range, so that the clamp moves nothing (a move stops the motion).
        view.SetHorizontalNormalizedPosition(0.5f);
        // A starting velocity other than zero tells adding from overwriting: ScrollUp must give
        // (7, -493), not (0, -500). It is set after the position, because a move stops the motion.
        view.SetVelocity({7, 7});
        (Screen().*c.arrow)();
        EXPECT_EQ(view.GetVelocity(), glm::vec2(7, 7) + c.added) << c.scrollView;
    }
}

// The first press moves the list off its start and only then adds 500. The second finds it within
// the range and moves nothing, so the first 500 survives and the sum is 1000. Adding before
// clamping would lose the first press's velocity.
TEST_F(TabStripArrowsTest, TwoQuickPressesAddUp) {
    Load();
    Screen().ScrollDownItemsList();
    Screen().ScrollDownItemsList();
    EXPECT_EQ(ScrollView("ScrollRectItems").GetVelocity(), glm::vec2(0, 1000));
}

TEST_F(TabStripArrowsTest, AListAtItsStartIsFirstMovedJustInside) {
    Load();
    platform::ScrollRect& strip = ScrollView("ScrollRectItemGroups");
    platform::ScrollRect& items = ScrollView("ScrollRectItems");
    ASSERT_NEAR(strip.GetHorizontalNormalizedPosition(), 0.0f, 1e-6f);

    // One arrow towards the start and one away from it: the correction is the same for both
    // directions and both lists.
    Screen().ScrollLeftItemGroupsList();
    Screen().ScrollRightItemsList();

    EXPECT_NEAR(strip.GetHorizontalNormalizedPosition(), 0.0001f, 1e-5f);
    EXPECT_GT(strip.GetHorizontalNormalizedPosition(), 0.0f);
    EXPECT_NEAR(items.GetHorizontalNormalizedPosition(), 0.0001f, 1e-5f);
    EXPECT_GT(items.GetHorizontalNormalizedPosition(), 0.0f);
}

TEST_F(TabStripArrowsTest, AListAtItsEndIsMovedJustInsideAndOneWithinIsLeftAlone) {
    Load();
    platform::ScrollRect& strip = ScrollView("ScrollRectItemGroups");
    struct Case {
        float before;
        float after;
    };
    // The end at 1 is pulled back to 0.9999; 0.5 stays, and so does 0.0001, the lower edge of the
    // range itself.
    const Case cases[] = {{1.0f, 0.9999f}, {0.5f, 0.5f}, {0.0001f, 0.0001f}};
    for (const Case& c : cases) {
        strip.SetHorizontalNormalizedPosition(c.before);
        Screen().ScrollRightItemGroupsList();
        EXPECT_NEAR(strip.GetHorizontalNormalizedPosition(), c.after, 1e-5f) << c.before;
    }
}

TEST_F(TabStripArrowsTest, TheItemsListsShapeDecidesTheAxisAlsoForTheStrip) {
    // The strip is a row. With a tall items view the clamp corrects the vertical position,
    // so the row's horizontal position stays where it rests.
    struct Case {
        glm::vec2 itemsViewSize;
        float stripPositionAfter;
    };
    // Only a view that is wider than tall counts as horizontal. The square one, 500 by 500, is
    // treated like the tall one, so the strip stays at 0.
    const Case cases[] = {{{1000, 200}, 0.0001f}, {{200, 1000}, 0.0f}, {{500, 500}, 0.0f}};
    for (const Case& c : cases) {
        DressUpRig r(DRESSUP_TEST_DATA);
        r.UsePresetDoll();
        // One item per group is enough, because only the strip has to be longer than its view
        // here.
        r.SetGroups(std::vector<GeneratedGroup>(20, GeneratedGroup::Items(1)));
        ASSERT_TRUE(r.Load());
        // Resized after loading, so the arrow has to read the shape when it is pressed and not one
        // remembered from the set-up.
        r.ObjectNamed("ScrollRectItems")
            .GetComponent<platform::RectTransform>()
            ->SetSizeDelta(c.itemsViewSize);
        auto& strip = *r.ObjectNamed("ScrollRectItemGroups").GetComponent<platform::ScrollRect>();

        r.Screen().ScrollLeftItemGroupsList();

        // The tolerance is a hundredth of the 0.0001 step, fine enough to tell a corrected
        // position from one left at 0.
        EXPECT_NEAR(strip.GetHorizontalNormalizedPosition(), c.stripPositionAfter, 1e-6f)
            << c.itemsViewSize.x << " x " << c.itemsViewSize.y;
    }
}

}  // namespace
