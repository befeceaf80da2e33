#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "dressup/Game.h"
#include "framework/TouchScreen.h"
#include "looks/Looks.h"
#include "platform/assets/Sprite.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/LocalClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/EquippableItemGroup.h"
#include "wardrobe/Slot.h"

namespace game {

class Locking;

// The dress-up screen. It sits on the scene object that carries the screen's orthographic
// camera and its TouchScreen. At creation it finds its panels by name, builds the tab strip and
// either shows the doll selection or starts at once with a preset doll; a doll start copies the
// doll template into the scene, selects the first tab (which refills the items panel and frames
// the camera) and dresses the doll in the default items.
//
// One class, its concerns in separate files: set-up and doll start (GameDressUpSetup.cpp), the
// tab strip (GameDressUpTabStrip.cpp), the items panel (GameDressUpItemsPanel.cpp), the
// camera framing (GameDressUpCamera.cpp), the tap on the doll with the reset and menu
// buttons (GameDressUpTap.cpp) and saving the outfit picture (GameDressUpScreenshot.cpp).
//
// Scene contract: the active objects "PanelItemGroups", "BtnItemGroup0", "BtnItemGroup1",
// "PanelItems", "BtnItem0", "BtnItem1", "ScrollRectItemGroups" and "ScrollRectItems" (the last
// two with scroll views) must be in the scene when the screen is created. A tab button carries a
// button and an image (its background) and its first child an image (the group's icon); an item
// button the same, plus its lock overlay as second child.
class GameDressUp : public Game {
public:
    // The album name a new screen starts with: the game's short title.
    static constexpr const char* kDefaultScreenshotsAlbumName = "DressUp";

    // ---- fields, in declaration order (the access sections follow that order) ----------------
    // The dress-up screen created last.
    static inline platform::Ref<GameDressUp> instance;
    // Gallery album that saved pictures go to.
    std::string screenshotsAlbumName = kDefaultScreenshotsAlbumName;

private:
    platform::Ref<TouchScreen> touchScreen;

public:
    platform::Ref<platform::GameObject> panelDollSelection;
    // The doll being dressed: the copy made by StartGameWithDoll.
    platform::Ref<Doll> doll;
    // When set, the screen starts with this doll template and never shows the selection.
    platform::Ref<platform::GameObject> dollInsteadOfSelector;
    // The tabs, in display order.
    std::vector<platform::Ref<EquippableItemGroup>> itemGroups;

private:
    int selectedItemGroupIndex = -1;
    platform::Ref<platform::GameObject> panelItemGroups;
    platform::Ref<platform::GameObject> btnItemGroup0;
    platform::Ref<platform::GameObject> btnItemGroup1;
    std::vector<platform::Ref<platform::GameObject>> btnItemGroups;
    platform::Ref<platform::GameObject> panelItems;
    platform::Ref<platform::GameObject> btnItem0;
    platform::Ref<platform::GameObject> btnItem1;
    platform::Ref<platform::ScrollRect> scrollRectItemGroups;
    platform::Ref<platform::ScrollRect> scrollRectItems;
    std::vector<platform::Ref<EquippableItem>> itemsInSelectedGroup;
    // The pool of item buttons; only ever appended to.
    std::vector<platform::Ref<platform::GameObject>> btnItems;
    glm::vec3 item0LocalPos{0.0f};
    glm::vec3 itemsButtonsStep{0.0f};

public:
    // Item button backgrounds: not worn / worn.
    platform::Ref<platform::Sprite> btn_item;
    platform::Ref<platform::Sprite> btn_item_equipped;
    // Tab button backgrounds: not selected / selected.
    platform::Ref<platform::Sprite> btn_item_group;
    platform::Ref<platform::Sprite> btn_item_group_selected;
    // Put on by every doll at its start, before the doll's own defaults.
    std::vector<platform::Ref<EquippableItem>> itemsEquippedByDefault;
    // Slots that taking an item off must not leave empty.
    std::vector<Slot> slotsThatCantBeEmpty;
    platform::Ref<platform::GameObject> popupScreenshot;
    // The interface root, hidden while the picture is taken.
    platform::Ref<platform::GameObject> canvas;
    platform::Ref<platform::AudioClip> audioMakeScreenshot;
    // The take-off question popup.
    platform::Ref<platform::GameObject> popupUnequipQ;

private:
    platform::Ref<EquippableItem> displayedItemToUnequip;

public:
    platform::Ref<platform::Image> imgItemToUnequip;

private:
    platform::Ref<platform::Camera> camera;
    glm::vec3 defaultCameraPos{0.0f, 0.0f, -10.0f};
    float defaultCameraOrthoSize = 8.0f;

public:
    // Seconds the camera takes to glide to a tab's framing; 0 jumps. Only the scene gives it a
    // glide: a scene that leaves it out jumps.
    float cameraTransitionDurationSec = 0.0f;
    // The portrait-zoom button (animator flag "portret").
    platform::Ref<platform::GameObject> btn_portret;
    // Moved down on screens with a bottom safe-area inset.
    std::vector<platform::Ref<platform::GameObject>> buttons_for_down;

private:
    // The picture-saving status text.
    std::string msg;

public:
    // What the screen remembers of looks (the last look, saved looks, randomise, undo); none in
    // a scene without them.
    platform::Ref<Looks> looks;

public:
    // ---- set-up and doll start (GameDressUpSetup.cpp) -----------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    // Makes and dresses a doll from `dollTemplate`, an object with a Doll on its root. The
    // doll-selection buttons call it with their doll templates. Anything else is one error
    // line, and nothing changes: the selection stays, nothing is written.
    void StartGameWithDoll(platform::Ref<platform::GameObject> dollTemplate);

    // ---- tab strip (GameDressUpTabStrip.cpp) ---------------------------------------------------
    void PopulateItemGroupsButtons();
    void AdjustItemGroupsPanelSize();
    void PopulateItemsGroupsIcons();
    // Makes a tab the selected one: tells the lock controller, refills the items panel and
    // frames the camera. `groupIndex` must be a valid index of itemGroups.
    void SelectItemGroup(int groupIndex);
    // The tab buttons' handler; `btnItemGroup` is the pressed button's own object.
    void OnItemGroupBtnPressed(platform::Ref<platform::GameObject> btnItemGroup);
    void RefreshSelectedStateOfItemGroupsPanel();
    void ScrollUpItemGroupsList();
    void ScrollDownItemGroupsList();
    void ScrollLeftItemGroupsList();
    void ScrollRightItemGroupsList();
    // Keeps the normalised position along the layout axis (horizontal when the items scroll
    // view is wider than high) within [0.0001, 0.9999] before a nudge.
    void CorrectScrollPosition(platform::ScrollRect& scrollView);

    // ---- items panel (GameDressUpItemsPanel.cpp) -----------------------------------------------
    void PopulateItemsButtons();
    // The same with the lock controller already looked up (null when there is none), so that
    // one refill looks it up, and reports it missing, once.
    void PopulateItemsButtons(const Locking* locks);
    void AdjustItemsPanelSize();
    void ResetItemsScrollRect();
    void CreateNewItemsButtons();
    void CreateNewItemButton(int itemIndex);
    void UpdateItemBtnPos(int itemIndex);
    void UpdateItemBtnImage(int itemIndex);
    void UpdateItemBtnImage(int itemIndex, const Locking* locks);
    // Repaints which item buttons show the worn background.
    void RefreshEquipStateOfItemsPanel();
    // The item buttons' handler; `btnItem` is the pressed button's own object.
    void OnItemBtnPressed(platform::Ref<platform::GameObject> btnItem);
    // Puts the item on, or takes it off when none of its slots must stay filled.
    void ToggleItemEquippedState(EquippableItem& item);
    bool CanUnequipItemWithoutReplacement(const EquippableItem& item) const;
    // Tells the looks that the worn set may have changed (an undo step, the last look).
    void NoteWornSetChanged();
    void ScrollUpItemsList();
    void ScrollDownItemsList();
    void ScrollLeftItemsList();
    void ScrollRightItemsList();

    // ---- camera framing (GameDressUpCamera.cpp) ------------------------------------------------
    // Frames itemGroups[groupIndex]: its camera marker, else the default framing.
    void SetCameraParamsForItemGroup(int groupIndex);
    // Moves the camera to the framing, gliding over cameraTransitionDurationSec unless it is 0;
    // returns at once, the glide goes on in later frames.
    void LerpCameraToPosAndSize(glm::vec3 reqPos, float reqSize);
    void SetCameraPosAndSize(glm::vec3 reqPos, float reqSize);

    // ---- tap to unequip, reset and menu buttons (GameDressUpTap.cpp) ---------------------------
    // The privacy policy, opened by PrivacyPol.
    static constexpr const char* kPrivacyPolicyUrl = "https://tarnwick.example/privacy-policy.txt";
    // The take-off question's answer buttons: true takes the pending item off, false leaves it.
    void OnUnequipItemA(bool wantsToUnequip);
    // Throws the dressed doll away and starts again (the selection, or the preset doll).
    void OnBtnResetPressed();
    void OnBtnGiveRatingPressed();
    void OnBtnMoreGamesPressed();
    void PrivacyPol();

    // ---- saving the outfit picture (GameDressUpScreenshot.cpp) ---------------------------------
    // The save button: hides the interface and the banner and saves the screen into the gallery
    // album `screenshotsAlbumName` as "<yyyyMMddHHmmss>.png" (the local time of the press); the
    // saver's finished event, or 4 seconds of game time without it, brings them back with a
    // status popup, and a camera sound for a saved picture.
    void MakeScreenshotToGallery();
    // The saver's finished event, subscribed while a save is pending.
    void OnScreenshotSaved(std::string path);
    void ShowScreenshotStatusPopup(std::string msg);
    // The status popup's close button: hides it, then lets the interstitial rule decide.
    void CloseScreenshotStatusPopup();
    // "yyyyMMddHHmmss.png" for a save at `time`.
    static std::string ScreenshotFileName(const platform::LocalDateTime& time);
    // The localization term of the last status message.
    const std::string& GetScreenshotMessageTerm() const { return msg; }

    // ---- state, for tools and tests ------------------------------------------------------------
    int GetSelectedItemGroupIndex() const { return selectedItemGroupIndex; }
    const std::vector<platform::Ref<platform::GameObject>>& GetBtnItemGroups() const {
        return btnItemGroups;
    }
    const std::vector<platform::Ref<platform::GameObject>>& GetBtnItems() const { return btnItems; }
    const std::vector<platform::Ref<EquippableItem>>& GetItemsInSelectedGroup() const {
        return itemsInSelectedGroup;
    }
    glm::vec3 GetDefaultCameraPos() const { return defaultCameraPos; }
    float GetDefaultCameraOrthoSize() const { return defaultCameraOrthoSize; }

    static void Reflect(platform::ClassBuilder<GameDressUp>& c);

protected:
    void OnAwake() override;

private:
    // Tests reach the private steps (the reset, the touch handler) through it.
    friend class GameDressUpTestPeer;

    // Set-up (GameDressUpSetup.cpp).
    void ShiftButtonsForSafeArea();
    // The active scene object of that name; an error line when there is none.
    platform::Ref<platform::GameObject> FindSceneObject(const char* name);
    platform::Ref<platform::ScrollRect> FindScrollView(const char* name);
    void ResetDressUp();
    void EquipDefaultItems();
    // Subscribed to touchScreen's touch-down event while the component is enabled.
    void HandleOnTouchDownEvent(glm::vec3 tapPos);

    // Tab strip and items panel.
    glm::vec3 ItemGroupsButtonsStep() const;
    // Lowers the portrait-zoom button and the camera's zoom flag, and tells the zoom toggle,
    // so that its next press zooms in again instead of writing the flag it already holds.
    void TurnPortraitZoomOff();
    void NudgeScrollView(platform::ScrollRect* scrollView, glm::vec2 addedVelocity);

    // Camera framing.
    platform::Task CameraGlide(glm::vec3 reqPos, float reqSize);

    // Tap on the doll (GameDressUpTap.cpp). The frontmost sprite renderer under a screen
    // position, through the colliders on the renderers' own objects; null when there is none.
    platform::SpriteRenderer* GetFrontmostSpriteAtTapPos(glm::vec3 tapPos) const;
    // The renderer with the strictly greatest sorting order among the colliders' own objects
    // (the first listed among equals); colliders without a renderer are passed over.
    static platform::SpriteRenderer* GetFrontmostSpriteFromColliders(
        const std::vector<platform::Collider2D*>& colliders);

    // Saving the outfit picture.
    platform::Task SavePicture();
    platform::Task ScreenshotSaveTimeout();
};

}  // namespace game
