// GameDressUp: the screen's set-up, the touch subscription and the doll start.

#include "dressup/GameDressUp.h"

#include "framework/ProcessWide.h"
#include "locks/Locking.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace game {

using platform::GameObject;
using platform::Ref;

// The string beside each member is the name it is registered under, kept apart from the C++
// identifier. Renaming a member in C++ alone leaves its registered name as it was.
void GameDressUp::Reflect(platform::ClassBuilder<GameDressUp>& c) {
    c.Name("GameDressUp").Base<Game>();
    c.Requires<platform::Camera>();
    c.Requires<TouchScreen>();
    c.StaticField<&GameDressUp::instance>("instance");
    c.Field<&GameDressUp::screenshotsAlbumName>("screenshotsAlbumName");
    c.Field<&GameDressUp::touchScreen>("touchScreen").Private().Mark<AutoLink>();
    // May be null on its own, as may dollInsteadOfSelector, but ResetDressUp needs one of the two:
    // with both null it logs an error and no doll can start.
    c.Field<&GameDressUp::panelDollSelection>("panelDollSelection").Mark<CanBeNull>();
    c.Field<&GameDressUp::doll>("doll").Hidden();
    c.Field<&GameDressUp::dollInsteadOfSelector>("dollInsteadOfSelector").Mark<CanBeNull>();
    c.Field<&GameDressUp::itemGroups>("itemGroups");
    c.Field<&GameDressUp::selectedItemGroupIndex>("selectedItemGroupIndex").Private();
    c.Field<&GameDressUp::panelItemGroups>("panelItemGroups").Private();
    c.Field<&GameDressUp::btnItemGroup0>("btnItemGroup0").Private();
    c.Field<&GameDressUp::btnItemGroup1>("btnItemGroup1").Private();
    c.Field<&GameDressUp::btnItemGroups>("btnItemGroups").Private();
    c.Field<&GameDressUp::panelItems>("panelItems").Private();
    c.Field<&GameDressUp::btnItem0>("btnItem0").Private();
    c.Field<&GameDressUp::btnItem1>("btnItem1").Private();
    c.Field<&GameDressUp::scrollRectItemGroups>("scrollRectItemGroups").Private();
    c.Field<&GameDressUp::scrollRectItems>("scrollRectItems").Private();
    c.Field<&GameDressUp::itemsInSelectedGroup>("itemsInSelectedGroup").Private();
    c.Field<&GameDressUp::btnItems>("btnItems").Private();
    c.Field<&GameDressUp::item0LocalPos>("item0LocalPos").Private();
    c.Field<&GameDressUp::itemsButtonsStep>("itemsButtonsStep").Private();
    c.Field<&GameDressUp::btn_item>("btn_item");
    c.Field<&GameDressUp::btn_item_equipped>("btn_item_equipped");
    c.Field<&GameDressUp::btn_item_group>("btn_item_group");
    c.Field<&GameDressUp::btn_item_group_selected>("btn_item_group_selected");
    c.Field<&GameDressUp::itemsEquippedByDefault>("itemsEquippedByDefault").Mark<CanBeEmpty>();
    c.Field<&GameDressUp::slotsThatCantBeEmpty>("slotsThatCantBeEmpty").Mark<CanBeEmpty>();
    c.Field<&GameDressUp::popupScreenshot>("popupScreenshot");
    c.Field<&GameDressUp::canvas>("canvas");
    c.Field<&GameDressUp::audioMakeScreenshot>("audioMakeScreenshot");
    c.Field<&GameDressUp::popupUnequipQ>("popupUnequipQ");
    c.Field<&GameDressUp::displayedItemToUnequip>("displayedItemToUnequip").Private();
    c.Field<&GameDressUp::imgItemToUnequip>("imgItemToUnequip");
    c.Field<&GameDressUp::camera>("camera").Private();
    c.Field<&GameDressUp::defaultCameraPos>("defaultCameraPos").Private();
    c.Field<&GameDressUp::defaultCameraOrthoSize>("defaultCameraOrthoSize").Private();
    c.Field<&GameDressUp::cameraTransitionDurationSec>("cameraTransitionDurationSec")
        .Mark<CanBeZero>();
    c.Field<&GameDressUp::btn_portret>("btn_portret");
    c.Field<&GameDressUp::buttons_for_down>("buttons_for_down");
    c.Field<&GameDressUp::msg>("msg").Private();
    c.Field<&GameDressUp::looks>("looks").Mark<CanBeNull>();

    c.Method<&GameDressUp::StartGameWithDoll>("StartGameWithDoll");
    c.Method<&GameDressUp::OnItemGroupBtnPressed>("OnItemGroupBtnPressed");
    c.Method<&GameDressUp::OnItemBtnPressed>("OnItemBtnPressed");
    c.Method<&GameDressUp::ScrollUpItemGroupsList>("ScrollUpItemGroupsList");
    c.Method<&GameDressUp::ScrollDownItemGroupsList>("ScrollDownItemGroupsList");
    c.Method<&GameDressUp::ScrollLeftItemGroupsList>("ScrollLeftItemGroupsList");
    c.Method<&GameDressUp::ScrollRightItemGroupsList>("ScrollRightItemGroupsList");
    c.Method<&GameDressUp::ScrollUpItemsList>("ScrollUpItemsList");
    c.Method<&GameDressUp::ScrollDownItemsList>("ScrollDownItemsList");
    c.Method<&GameDressUp::ScrollLeftItemsList>("ScrollLeftItemsList");
    c.Method<&GameDressUp::ScrollRightItemsList>("ScrollRightItemsList");
    c.Method<&GameDressUp::OnUnequipItemA>("OnUnequipItemA");
    c.Method<&GameDressUp::OnBtnResetPressed>("OnBtnResetPressed");
    c.Method<&GameDressUp::OnBtnGiveRatingPressed>("OnBtnGiveRatingPressed");
    c.Method<&GameDressUp::OnBtnMoreGamesPressed>("OnBtnMoreGamesPressed");
    c.Method<&GameDressUp::PrivacyPol>("PrivacyPol");
    c.Method<&GameDressUp::MakeScreenshotToGallery>("MakeScreenshotToGallery");
    c.Method<&GameDressUp::CloseScreenshotStatusPopup>("CloseScreenshotStatusPopup");
}

// The order matters. The scene objects are looked up first, because the tab buttons are built from
// them. ResetDressUp comes last, because with dollInsteadOfSelector set it starts a doll at once,
// and that selects tab 0 and uses the buttons, panels and camera values gathered here.
void GameDressUp::OnAwake() {
    ShiftButtonsForSafeArea();
    ClaimInstanceLastCreatedWins(instance, *this);

    // The default framing is the one the scene gives the camera.
    camera = Ref<platform::Camera>(GetComponent<platform::Camera>());
    // Read before ResetDressUp, which can select tab 0 and so reach SetCameraParamsForItemGroup.
    defaultCameraPos = GetTransform().GetPosition();
    if (camera) {
        defaultCameraOrthoSize = camera->orthographicSize;
    } else {
        platform::Log::ErrorF(
            "{} needs a Camera on its own object to frame the tabs, and there is none, so the "
            "view never moves. Add a Camera to the object {}",
            PrintScriptLocation(), GetGameObject().GetName());
    }

    panelItemGroups = FindSceneObject("PanelItemGroups");
    btnItemGroup0 = FindSceneObject("BtnItemGroup0");
    btnItemGroup1 = FindSceneObject("BtnItemGroup1");
    panelItems = FindSceneObject("PanelItems");
    btnItem0 = FindSceneObject("BtnItem0");
    if (btnItem0) {
        item0LocalPos = btnItem0->GetTransform().GetLocalPosition();
    }
    btnItem1 = FindSceneObject("BtnItem1");
    if (btnItem0 && btnItem1) {
        // The offset from the first item button to the second. With button 0 at x = -200 and
        // button 1 at x = -80 the step is 120 along x. Both positions are local, so the difference
        // is a true distance between them only while the two buttons share a parent.
        itemsButtonsStep = btnItem1->GetTransform().GetLocalPosition() -
                           btnItem0->GetTransform().GetLocalPosition();
    }
    scrollRectItemGroups = FindScrollView("ScrollRectItemGroups");
    scrollRectItems = FindScrollView("ScrollRectItems");

    // Needs the panel and both template buttons found above. It also has to come before the first
    // tab selection, which repaints the buttons it puts in btnItemGroups.
    PopulateItemGroupsButtons();
    // The two scene buttons become entries 0 and 1. They are added even when the lookup failed, so
    // an entry can be null and the indices still hold.
    btnItems.push_back(btnItem0);
    btnItems.push_back(btnItem1);
    // Looks receives the wardrobe before ResetDressUp, since a doll started there is reported to
    // it through DollStarted.
    if (Looks* kept = looks.Get()) {
        kept->SetWardrobe(itemGroups, itemsEquippedByDefault, slotsThatCantBeEmpty);
    }
    ResetDressUp();
}

// The shift is a fixed 20 units in world space, whatever the height of the inset. It is relative
// to the current position, so a second call, or a button listed twice, would move a button by 40.
// OnAwake calls it once for that reason.
void GameDressUp::ShiftButtonsForSafeArea() {
    // A bottom inset (a safe area that does not start at the lower edge) moves these down.
    if (GetWorld().GetScreen().safeArea.y == 0.0f) {
        return;
    }
    for (const Ref<GameObject>& button : buttons_for_down) {
        if (GameObject* object = button.Get()) {
            platform::Transform& t = object->GetTransform();
            t.SetPosition(t.GetPosition() - glm::vec3(0.0f, 20.0f, 0.0f));
        }
    }
}

// A miss is logged but does not stop the set-up: the caller gets a null Ref and has to test it
// before use.
Ref<GameObject> GameDressUp::FindSceneObject(const char* name) {
    GameObject* found = GetWorld().Find(name);
    if (found == nullptr) {
        platform::Log::ErrorF(
            "{} needs an active scene object named \"{}\" when it is created, and the scene has "
            "none. Add it to the scene",
            PrintScriptLocation(), name);
    }
    return Ref<GameObject>(found);
}

Ref<platform::ScrollRect> GameDressUp::FindScrollView(const char* name) {
    const Ref<GameObject> object = FindSceneObject(name);
    // FindSceneObject has already logged the missing object, so this returns without a second
    // message. The error further down is for an object that exists but has no ScrollRect.
    if (!object) {
        return {};
    }
    auto* scrollView = object->GetComponent<platform::ScrollRect>();
    if (scrollView == nullptr) {
        platform::Log::ErrorF("{} needs a ScrollRect on the scene object \"{}\". Add one to it",
                              PrintScriptLocation(), name);
    }
    return Ref<platform::ScrollRect>(scrollView);
}

// The handlers are attached only between OnEnable and OnDisable. Each Subscribe here has an
// Unsubscribe there with the same object and method, so a new subscription needs its counterpart
// in OnDisable.
void GameDressUp::OnEnable() {
    if (TouchScreen* touch = touchScreen.Get()) {
        touch->OnTouchDownEvent.Subscribe(*this, &GameDressUp::HandleOnTouchDownEvent);
    }
    if (Looks* kept = looks.Get()) {
        kept->OnLookWorn.Subscribe(*this, &GameDressUp::RefreshEquipStateOfItemsPanel);
    }
}

void GameDressUp::OnDisable() {
    if (TouchScreen* touch = touchScreen.Get()) {
        touch->OnTouchDownEvent.Unsubscribe(*this, &GameDressUp::HandleOnTouchDownEvent);
    }
    if (Looks* kept = looks.Get()) {
        kept->OnLookWorn.Unsubscribe(*this, &GameDressUp::RefreshEquipStateOfItemsPanel);
    }
}

// Brings the screen to its starting state: both popups closed, then either the doll selection
// shown or the fixed doll started. It does not remove a doll that is already there;
// OnBtnResetPressed destroys the old one before calling this.
void GameDressUp::ResetDressUp() {
    if (GameObject* popup = popupScreenshot.Get()) {
        popup->SetActive(false);
    }
    if (GameObject* popup = popupUnequipQ.Get()) {
        popup->SetActive(false);
    }
    // When both are set, dollInsteadOfSelector wins and the selection panel is not shown.
    if (!dollInsteadOfSelector) {
        if (GameObject* panel = panelDollSelection.Get()) {
            panel->SetActive(true);
        } else {
            platform::Log::ErrorF(
                "{} has neither dollInsteadOfSelector nor panelDollSelection, so no doll can "
                "start. Set one of them in the Inspector",
                PrintScriptLocation());
        }
        return;
    }
    StartGameWithDoll(dollInsteadOfSelector);
}

void GameDressUp::StartGameWithDoll(Ref<GameObject> dollTemplate) {
    // The argument first: a bad one must leave the screen as it was (the selection shown,
    // nothing written), not half-started with no doll.
    const GameObject* original = dollTemplate.Get();
    if (original == nullptr) {
        platform::Log::ErrorF(
            "{}: StartGameWithDoll was given no doll template, so no doll starts. Pass the doll "
            "template in the button's call",
            PrintScriptLocation());
        return;
    }
    // This check also covers the dereference of doll further down: the copy is made from an object
    // with a Doll on its root, so the copy has one too.
    if (original->GetComponent<Doll>() == nullptr) {
        platform::Log::ErrorF(
            "{}: StartGameWithDoll was given \"{}\", which has no Doll on its root object, so no "
            "doll starts. Pass a doll template, or add a Doll to it",
            PrintScriptLocation(), original->GetName());
        return;
    }
    if (GameObject* panel = panelDollSelection.Get()) {
        panel->SetActive(false);
    }
    // The doll on screen is a copy. The template is left alone, so a reset can start from it
    // again.
    GameObject& copy = GetWorld().Instantiate(*original);
    doll = Ref<Doll>(copy.GetComponent<Doll>());
    // Without groups there is no tab 0, and SelectItemGroup would only log an error. The selection
    // builds the item buttons before anything is worn, so their equip marks depend on the refresh
    // that ends EquipDefaultItems.
    if (!itemGroups.empty()) {
        SelectItemGroup(0);
    }
    EquipDefaultItems();
    // Looks is told once the default items are on, so it meets a dressed doll. The panel is then
    // refreshed again, so that its marks match whatever the doll wears after that call.
    if (Looks* kept = looks.Get()) {
        kept->DollStarted(*doll, *original);
        RefreshEquipStateOfItemsPanel();
    }
    // Reached only when a doll has started; both refusals above return before it and leave the
    // setting untouched.
    GetWorld().Settings().SetInt("FirstLaunch", 1);
}

// The list shared by all dolls goes on first, in its own order and skipping null entries, then the
// doll's own defaults. The panel is refreshed once at the end rather than after each item, and
// also when there is no doll.
void GameDressUp::EquipDefaultItems() {
    if (Doll* current = doll.Get()) {
        for (const Ref<EquippableItem>& listed : itemsEquippedByDefault) {
            if (EquippableItem* item = listed.Get()) {
                current->EquipItem(*item);
            }
        }
        current->EquipDefaultDollSpecificItems();
    }
    RefreshEquipStateOfItemsPanel();
}

}  // namespace game
