// The dress-up screen's set-up and doll start: the fixture scene loaded from content.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"

namespace {

using game::GameDressUp;
using game::GameDressUpTestPeer;
using game::testing::DressUpRig;
using game::testing::json;
using platform::GameObject;
using platform::LogCapture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Keeps the order of Children(), so a comparison with ElementsAre checks the order in which items
// were put on, and that nothing else hangs below the object.
std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (const GameObject* child : object.Children()) {
        names.push_back(child->GetName());
    }
    return names;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own unloaded rig.
// Edits to the scene's fields or content files have to come before Load(), which builds the screen
// from them.
class ScreenSetupTest : public ::testing::Test {
protected:
    // ASSERT_TRUE needs a function that returns void. When it fails it ends this helper, not the
    // test that called it.
    void Load() { ASSERT_TRUE(rig.Load()); }
    GameDressUp& Screen() { return rig.Screen(); }
    // Dereferences the screen's doll, so it may be called only once a doll has been started; the
    // tests assert Screen().doll first.
    GameObject& DollObject() { return Screen().doll->GetGameObject(); }
    bool Active(const char* name) { return rig.ObjectNamed(name).IsActiveSelf(); }
    // Presses through the Button component rather than calling the screen's handler, so the
    // binding stored in the scene is tested along with the handler.
    void PressButton(const char* name) {
        rig.ObjectNamed(name).GetComponent<platform::Button>()->Press();
    }
    // What the reset button does around the screen's reset: the old doll goes first.
    void ResetWithNewDoll() {
        // Before a doll is picked there is nothing to destroy, and DollObject() would dereference
        // an empty reference.
        if (Screen().doll) {
            rig.world.Destroy(DollObject());
        }
        // The reference is emptied before the reset, so a doll seen afterwards can only be one
        // that the reset itself started.
        Screen().doll = nullptr;
        GameDressUpTestPeer::ResetDressUp(Screen());
    }

    DressUpRig rig{DRESSUP_TEST_DATA};
};

TEST_F(ScreenSetupTest, TheFixtureSetsUpWithoutErrorsAndValidatesEveryTabAndItem) {
    // The capture has to exist before Load(), because the set-up logs its errors while the scene
    // is loading.
    LogCapture log;
    Load();
    EXPECT_THAT(log.Errors(), IsEmpty());

    GameDressUp& screen = Screen();
    EXPECT_EQ(&screen.GetGameObject(), &rig.ObjectNamed("Main Camera"));
    // An ASSERT rather than an EXPECT: with fewer than two buttons the indexing below would run
    // past the end of the list.
    ASSERT_EQ(screen.GetBtnItems().size(), 2u);
    EXPECT_EQ(screen.GetBtnItems()[0].Get(), &rig.ObjectNamed("BtnItem0"));
    EXPECT_EQ(screen.GetBtnItems()[1].Get(), &rig.ObjectNamed("BtnItem1"));
    // The scene's framing is the default one.
    EXPECT_EQ(screen.GetDefaultCameraPos(), glm::vec3(0, 0, -10));
    EXPECT_EQ(screen.GetDefaultCameraOrthoSize(), 8.0f);
    for (const auto& group : screen.itemGroups) {
        // Stops at an empty reference, since the lines below dereference the group.
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->IsInitialized());
        for (const auto& item : group->items) {
            EXPECT_TRUE(item->IsInitialized()) << item->GetGameObject().GetName();
        }
    }
}

// Each case changes one field of an otherwise good scene and loads it. Loading has to succeed
// every time: a badly filled field is reported in the log and does not stop the scene.
TEST_F(ScreenSetupTest, TheSetupCheckReportsWhatTheDesignerMustFillIn) {
    struct Case {
        const char* field;
        json value;
        const char* expectedError;  // null: none
    };
    // The cases mark where the check draws its line. A duration of -1 is an error while 0 is
    // accepted, and an empty array is an error for itemGroups and buttons_for_down but not for the
    // default items or for the slots that can't be empty.
    const Case cases[] = {
        {"screenshotsAlbumName", "",
         "screenshotsAlbumName is empty in GameDressUp on object "
         "Main Camera"},
        {"itemGroups", json::array(), "itemGroups array empty in GameDressUp"},
        {"buttons_for_down", json::array(), "buttons_for_down array empty in GameDressUp"},
        {"buttons_for_down", json::array({nullptr}),
         "A null element found in array buttons_for_down"},
        {"cameraTransitionDurationSec", -1, "cameraTransitionDurationSec is -1 in GameDressUp"},
        {"cameraTransitionDurationSec", 0, nullptr},
        {"itemsEquippedByDefault", json::array(), nullptr},
        {"slotsThatCantBeEmpty", json::array(), nullptr},
        {"panelDollSelection", nullptr, nullptr},  // a preset doll stands in for it below
    };
    for (const Case& c : cases) {
        // A new rig for each case, so that one case's edit cannot reach the next and the log holds
        // a single load.
        DressUpRig edited(DRESSUP_TEST_DATA);
        edited.UsePresetDoll();
        edited.ScreenFields()[c.field] = c.value;
        LogCapture log;
        ASSERT_TRUE(edited.Load());

        // Other components may log errors of their own about the edited scene; only lines that
        // name GameDressUp count. The null-element case therefore also requires its line to
        // contain that name, although its expected text leaves it out.
        std::vector<std::string> aboutTheScreen;
        for (const std::string& line : log.Errors()) {
            if (line.find("GameDressUp") != std::string::npos) {
                aboutTheScreen.push_back(line);
            }
        }
        if (c.expectedError != nullptr) {
            // ElementsAre with a single matcher demands exactly one line, so a problem reported
            // twice fails as well as one that is not reported.
            EXPECT_THAT(aboutTheScreen, ElementsAre(HasSubstr(c.expectedError))) << c.field;
        } else {
            EXPECT_THAT(aboutTheScreen, IsEmpty()) << c.field;
        }
    }
}

// Compares a device with an inset to a flat one of the same scale, so the expected values are
// shifts and do not depend on where the scene places the buttons.
TEST_F(ScreenSetupTest, ABottomSafeAreaInsetMovesTheListedButtonsDown) {
    // At a canvas scale of 0.5 twenty world units (screen pixels) are forty canvas units.
    const auto halfScale = [](DressUpRig& r) {
        // Written into the scene's fields before loading, because the set-up already needs the
        // scale when it moves the buttons.
        r.ComponentFields("Canvas", "Canvas")["scaleFactor"] = 0.5;
    };
    DressUpRig flat(DRESSUP_TEST_DATA);
    halfScale(flat);
    ASSERT_TRUE(flat.Load());
    const auto positionIn = [](const DressUpRig& r, const char* name) {
        return r.ObjectNamed(name).GetTransform().GetPosition();
    };

    struct Case {
        float insetBottom;
        float expectedShift;
    };
    // The shift does not grow with the inset: none at 0, and the same 20 world units at 1 as at
    // 88.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 20.0f}, {88.0f, 20.0f}};
    for (const Case& c : cases) {
        DressUpRig device(DRESSUP_TEST_DATA);
        halfScale(device);
        // The height shrinks by as much as the bottom edge rises, so the top edge stays at 1920:
        // an inset of 88 leaves a height of 1832. It is set before Load() because the set-up reads
        // it.
        device.world.GetScreen().safeArea = {0.0f, c.insetBottom, 1080.0f, 1920.0f - c.insetBottom};
        ASSERT_TRUE(device.Load());
        device.Step();  // a frame's layout keeps what the set-up wrote

        for (const char* listed : {"BtnReset", "BtnSave"}) {
            EXPECT_EQ(positionIn(device, listed),
                      positionIn(flat, listed) - glm::vec3(0, c.expectedShift, 0))
                << listed << " with an inset of " << c.insetBottom;
        }
        // The control: a button that is not expected to move stays exactly where the flat device
        // has it.
        EXPECT_EQ(positionIn(device, "BtnPortert"), positionIn(flat, "BtnPortert"));
        // The local position is in canvas units, so at a scale of 0.5 a shift of 20 world units
        // shows up here as 2 * 20 = 40.
        EXPECT_EQ(device.ObjectNamed("BtnReset").GetTransform().GetLocalPosition(),
                  flat.ObjectNamed("BtnReset").GetTransform().GetLocalPosition() -
                      glm::vec3(0, 2 * c.expectedShift, 0));
    }
}

// Follows one run from the selection to a picked doll and back, so the checks after the reset rely
// on the pick having worked.
TEST_F(ScreenSetupTest, WithoutAPresetDollTheSelectionIsShownUntilADollIsPicked) {
    Load();  // the fixture as it is: no preset doll
    EXPECT_TRUE(Active("PanelDollSelection"));
    EXPECT_FALSE(Active("PopupScreenshot"));
    EXPECT_FALSE(Active("PopupUnequipQ"));
    EXPECT_FALSE(Screen().doll);
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), -1);
    // Nothing has stored the key yet; 0 is what Setting() answers for a missing key. The 1 further
    // down is written when the doll starts.
    EXPECT_EQ(rig.Setting("FirstLaunch"), 0);

    PressButton("CardAnna");

    EXPECT_FALSE(Active("PanelDollSelection"));
    ASSERT_TRUE(Screen().doll);
    // The suffix shows that the doll is a copy made from its template, and the null parent below
    // that it stands at the root of the scene.
    EXPECT_EQ(DollObject().GetName(), "Anna(Clone)");
    EXPECT_EQ(DollObject().GetParent(), nullptr);
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 0);
    EXPECT_EQ(rig.Setting("FirstLaunch"), 1);

    ResetWithNewDoll();
    EXPECT_TRUE(Active("PanelDollSelection"));
    EXPECT_FALSE(Screen().doll);
}

// A refused start must leave the screen as it was. The cases share one loaded scene for that
// reason: each begins in the state that the one before it had to preserve.
TEST_F(ScreenSetupTest, ABadDollTemplateIsOneLineAndChangesNothing) {
    Load();  // the selection is shown
    // A real template object that lacks only the Doll component, so the second case gets past the
    // check for a missing template and reaches the one for the component.
    GameObject& notADoll = rig.world.CreateDetached("NotADoll");
    rig.world.KeepAsTemplate(notADoll);
    struct Case {
        const char* name;
        platform::Ref<GameObject> dollTemplate;
        const char* error;
    };
    const Case cases[] = {
        {"no template", {}, "StartGameWithDoll was given no doll template"},
        {"no Doll on it", platform::Ref<GameObject>(&notADoll),
         "StartGameWithDoll was given \"NotADoll\", which has no Doll on its root object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Screen().StartGameWithDoll(c.dollTemplate);

        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(c.error))) << c.name;
        EXPECT_TRUE(Active("PanelDollSelection")) << c.name;
        EXPECT_FALSE(Screen().doll) << c.name;
        EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), -1) << c.name;
        // Asks for the key itself, because a missing key and a stored 0 would both read as 0
        // through Setting().
        EXPECT_FALSE(rig.settings->HasKey("FirstLaunch")) << c.name;
        // No copy of the refused template may be left standing in the scene.
        EXPECT_EQ(rig.Object("NotADoll(Clone)"), nullptr) << c.name;
    }
}

// Removes the component of that class from the named object of the scene file.
void RemoveComponent(DressUpRig& rig, const std::string& object, const std::string& cls) {
    // This has to be a reference: a copy would be edited and dropped, and the rig would load the
    // scene unchanged.
    json& components = rig.SceneObject(object)["components"];
    for (auto it = components.begin(); it != components.end(); ++it) {
        if ((*it)["class"] == cls) {
            // Erasing invalidates the iterator, so the function returns at once. Only the first
            // component of that class goes.
            components.erase(it);
            return;
        }
    }
    // Reports a scene that does not hold the component, so a test cannot go on unnoticed with
    // nothing removed. Like ASSERT, FAIL needs a function returning void and ends only this
    // helper.
    FAIL() << "no " << cls << " on " << object;
}

// Load() must still succeed without the camera, and the missing piece must give one error line,
// not one for each later use.
TEST_F(ScreenSetupTest, AMissingCameraIsReportedLikeEveryOtherMissingPiece) {
    rig.UsePresetDoll();
    RemoveComponent(rig, "Main Camera", "Camera");
    LogCapture log;
    Load();
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("GameDressUp on object Main Camera needs a Camera on its "
                                      "own object to frame the tabs")));
}

TEST_F(ScreenSetupTest, WithoutALockControllerEachTabChangeSaysSoOnce) {
    rig.UsePresetDoll();
    RemoveComponent(rig, "Canvas", "Locking");
    LogCapture log;
    Load();
    ASSERT_GE(Screen().itemGroups.size(), 2u);
    ASSERT_GE(Screen().GetBtnItems().size(), 2u);
    // With a preset doll, loading already selects tab 0. Whatever that logged is dropped, so that
    // the check below counts only the change to tab 1.
    log.Clear();

    Screen().SelectItemGroup(1);

    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("There is no item-lock controller")));
}

TEST_F(ScreenSetupTest, APresetDollStartsEveryTimeAndTheSelectionNeverShows) {
    rig.UsePresetDoll();
    Load();
    ASSERT_TRUE(Screen().doll);
    EXPECT_FALSE(Active("PanelDollSelection"));
    EXPECT_EQ(rig.Setting("FirstLaunch"), 1);
    const platform::Ref<game::Doll> first = Screen().doll;

    // Both values are set to the opposite of what is expected after the reset. Otherwise the
    // setting and the popup could pass with what the first start left behind.
    rig.settings->SetInt("FirstLaunch", 0);
    rig.ObjectNamed("PopupUnequipQ").SetActive(true);
    ResetWithNewDoll();

    EXPECT_FALSE(Active("PanelDollSelection"));
    EXPECT_FALSE(Active("PopupUnequipQ"));
    ASSERT_TRUE(Screen().doll);
    EXPECT_NE(Screen().doll, first);
    EXPECT_EQ(DollObject().GetName(), "Anna(Clone)");
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), 0);
    EXPECT_EQ(rig.Setting("FirstLaunch"), 1);
}

TEST_F(ScreenSetupTest, ANewDollWearsTheCommonDefaultsAndThenItsOwn) {
    rig.UsePresetDoll();
    Load();
    // The order tells the two lists apart: bg belongs to the doll's template, hair and dress come
    // from the screen's common defaults, and the shoes, last, from the doll's own list.
    EXPECT_THAT(ChildNames(DollObject()),
                ElementsAre("bg", "hair_a(Clone)", "dress_a(Clone)", "shoes_a(Clone)"));
}

TEST_F(ScreenSetupTest, AnItemInBothDefaultListsIsWornOnceAsTheDollsOwnPutOnMadeIt) {
    json dollFile = rig.ContentFile("Templates/Dolls/Anna.json");
    // Replaces the doll's own list, so the shoes drop out and hair_a now stands in both lists.
    dollFile["objects"][0]["components"][0]["fields"]["defaultDollSpecificItems"] =
        json::array({{{"template", "Items/hair_a"}, {"ref", 2}}});
    // ContentFile() gave a local value, so the edit counts only once it is written back, and that
    // has to happen before Load() reads the template.
    rig.WriteContentFile("Templates/Dolls/Anna.json", dollFile);
    rig.UsePresetDoll();
    Load();

    // The common put-on's copy went; the doll's own put-on made the last child.
    EXPECT_THAT(ChildNames(DollObject()), ElementsAre("bg", "dress_a(Clone)", "hair_a(Clone)"));
}

// With no tab to select the index stays at -1, yet dressing the doll must not depend on a tab: the
// children are the same as with tabs.
TEST_F(ScreenSetupTest, WithoutTabsNoTabIsSelectedButTheDefaultsAreStillPutOn) {
    rig.UsePresetDoll();
    rig.ScreenFields()["itemGroups"] = json::array();
    Load();
    EXPECT_EQ(Screen().GetSelectedItemGroupIndex(), -1);
    EXPECT_THAT(ChildNames(DollObject()),
                ElementsAre("bg", "hair_a(Clone)", "dress_a(Clone)", "shoes_a(Clone)"));
}

// Counts subscribers through both ways of switching the screen off, its own enabled flag and its
// object's active flag. A missing unsubscribe would leave 2 after switching on again, and each
// touch would be handled twice.
TEST_F(ScreenSetupTest, DisablingAndEnablingLeavesExactlyOneTouchDownSubscription) {
    Load();
    auto& touch = *Screen().GetComponent<game::TouchScreen>();
    EXPECT_EQ(touch.OnTouchDownEvent.SubscriberCount(), 1u);

    Screen().SetEnabled(false);
    EXPECT_EQ(touch.OnTouchDownEvent.SubscriberCount(), 0u);
    Screen().SetEnabled(true);
    EXPECT_EQ(touch.OnTouchDownEvent.SubscriberCount(), 1u);

    Screen().GetGameObject().SetActive(false);
    Screen().GetGameObject().SetActive(true);
    EXPECT_EQ(touch.OnTouchDownEvent.SubscriberCount(), 1u);
}

TEST_F(ScreenSetupTest, TheBackButtonAndTheCloseButtonQuit) {
    Load();
    // A few frames without input come first, to show that the quit request below comes from the
    // key and not from loading.
    rig.Step(3);
    EXPECT_FALSE(rig.world.IsQuitRequested());
    rig.script.KeyDown(platform::Key::Escape);
    rig.Step();
    EXPECT_TRUE(rig.world.IsQuitRequested());

    // The first world's quit request is already raised, so the close button needs a world of its
    // own to prove anything.
    DressUpRig other(DRESSUP_TEST_DATA);
    ASSERT_TRUE(other.Load());
    other.Screen().OnClosePressed();
    EXPECT_TRUE(other.world.IsQuitRequested());
}

}  // namespace
