// GameDressUp: the tab strip, one button per item group, inside its scroll view.

#include <algorithm>
#include <string>

#include "dressup/DressUpUi.h"
#include "dressup/GameDressUp.h"
#include "effects/CamSize.h"
#include "framework/ProcessWide.h"
#include "locks/Locking.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace game {

using platform::GameObject;
using platform::Ref;

using dressup_ui::ImageOn;
using dressup_ui::ImageOnChild;
using dressup_ui::SetAnimatorFlag;
using dressup_ui::SizeListPanel;

// The offset between the two template tabs, or zero if either is missing. It is computed from
// their current positions at each call, so moving a template changes the result.
glm::vec3 GameDressUp::ItemGroupsButtonsStep() const {
    if (!btnItemGroup0 || !btnItemGroup1) {
        return glm::vec3(0.0f);
    }
    return btnItemGroup1->GetTransform().GetLocalPosition() -
           btnItemGroup0->GetTransform().GetLocalPosition();
}

// Fills btnItemGroups so that a button's index is the index of its group, which
// OnItemGroupBtnPressed relies on. The two scene buttons serve tabs 0 and 1, and later tabs are
// copies of button 0. A template with no group to show is hidden, not destroyed.
void GameDressUp::PopulateItemGroupsButtons() {
    const size_t n = itemGroups.size();
    AdjustItemGroupsPanelSize();
    btnItemGroups.assign(n, Ref<GameObject>());
    // Measured before either template changes.
    const glm::vec3 step = ItemGroupsButtonsStep();

    if (n >= 2) {
        btnItemGroups[1] = btnItemGroup1;
    } else if (GameObject* button = btnItemGroup1.Get()) {
        button->SetActive(false);
    }
    if (n >= 1) {
        btnItemGroups[0] = btnItemGroup0;
    } else if (GameObject* button = btnItemGroup0.Get()) {
        button->SetActive(false);
    }

    GameObject* templateButton = btnItemGroup0.Get();
    GameObject* panel = panelItemGroups.Get();
    if (templateButton != nullptr && panel != nullptr) {
        const glm::vec3 origin = templateButton->GetTransform().GetLocalPosition();
        for (size_t i = 2; i < n; ++i) {
            GameObject& copy = GetWorld().Instantiate(*templateButton);
            // Parented before it is placed, because the position set below is local to the panel.
            copy.GetTransform().SetParentKeepingLocal(&panel->GetTransform());
            copy.SetName("BtnItemGroup" + std::to_string(i));
            // With button 0 at x = -200 and a step of 120, tab 2 lands at x = 40 and tab 3 at x =
            // 160.
            copy.GetTransform().SetLocalPosition(origin + step * static_cast<float>(i));
            btnItemGroups[i] = Ref<GameObject>(&copy);
        }
    }
    // Runs after the copying, since each copy starts with the picture of button 0.
    PopulateItemsGroupsIcons();
}

void GameDressUp::AdjustItemGroupsPanelSize() {
    SizeListPanel(panelItemGroups.Get(), ItemGroupsButtonsStep(), itemGroups.size());
}

// The icon is on the button's first child, while the background that marks the selected tab is on
// the button itself. A null group leaves the picture its button already has.
void GameDressUp::PopulateItemsGroupsIcons() {
    for (size_t i = 0; i < btnItemGroups.size() && i < itemGroups.size(); ++i) {
        platform::Image* icon = ImageOnChild(btnItemGroups[i].Get(), 0);
        const EquippableItemGroup* group = itemGroups[i].Get();
        if (icon != nullptr && group != nullptr) {
            icon->sprite = group->icon;
        }
    }
}

void GameDressUp::SelectItemGroup(int groupIndex) {
    // With 5 groups, 0 to 4 pass. A refused index changes nothing, so the earlier tab stays
    // selected.
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= itemGroups.size()) {
        platform::Log::ErrorF("{}: there is no tab {} to select; there are {} tabs",
                              PrintScriptLocation(), groupIndex, itemGroups.size());
        return;
    }
    Locking* locks = Locking::Instance(GetWorld());
    if (locks != nullptr) {
        // Set before PopulateItemsButtons, which is handed the same locks object, or null when
        // there is none.
        locks->index_group = groupIndex;
    }
    selectedItemGroupIndex = groupIndex;
    const EquippableItemGroup* group = itemGroups[static_cast<size_t>(groupIndex)].Get();
    if (group != nullptr) {
        itemsInSelectedGroup = group->items;
    } else {
        // A null group still counts as a selected tab, with no items, so the previous tab's items
        // do not linger.
        itemsInSelectedGroup.clear();
    }
    RefreshSelectedStateOfItemGroupsPanel();
    PopulateItemsButtons(locks);
    SetCameraParamsForItemGroup(groupIndex);
}

void GameDressUp::OnItemGroupBtnPressed(Ref<GameObject> btnItemGroup) {
    const auto found = std::find(btnItemGroups.begin(), btnItemGroups.end(), btnItemGroup);
    // A null button is ruled out separately, because it would compare equal to an empty slot in
    // btnItemGroups and select that tab.
    const int groupIndex = !btnItemGroup || found == btnItemGroups.end()
                               ? -1
                               : static_cast<int>(found - btnItemGroups.begin());
    if (groupIndex != -1) {
        SelectItemGroup(groupIndex);
        const EquippableItemGroup* group = itemGroups[static_cast<size_t>(groupIndex)].Get();
        if (group != nullptr && group->anim) {
            SetAnimatorFlag(btn_portret.Get(), "portret", true);
            if (CamSize* zoom = InstanceIn(CamSize::Instance, GetWorld())) {
                // Forced on: BtnPortret flips it.
                zoom->portret = false;
                zoom->BtnPortret();
            }
        } else {
            TurnPortraitZoomOff();
        }
    }
    // Stored on every press; a button that is not one of the tabs stores -1.
    GetWorld().Settings().SetInt("group_index", groupIndex);
}

// Writing portret directly moves no animator, so the two animator flags are cleared here as well.
// Everything is set rather than toggled, so calling this with the zoom already off does no harm.
void GameDressUp::TurnPortraitZoomOff() {
    SetAnimatorFlag(btn_portret.Get(), "portret", false);
    SetAnimatorFlag(&GetGameObject(), "camSize", false);
    if (CamSize* zoom = InstanceIn(CamSize::Instance, GetWorld())) {
        zoom->portret = false;
    }
}

void GameDressUp::RefreshSelectedStateOfItemGroupsPanel() {
    for (size_t i = 0; i < btnItemGroups.size(); ++i) {
        if (platform::Image* background = ImageOn(btnItemGroups[i].Get())) {
            background->sprite = static_cast<int>(i) == selectedItemGroupIndex
                                     ? btn_item_group_selected
                                     : btn_item_group;
        }
    }
}

// In all four directions the content moves against the arrow: up pushes it down (-500 on y), right
// pushes it left (-500 on x).
void GameDressUp::ScrollUpItemGroupsList() {
    NudgeScrollView(scrollRectItemGroups.Get(), {0.0f, -500.0f});
}

void GameDressUp::ScrollDownItemGroupsList() {
    NudgeScrollView(scrollRectItemGroups.Get(), {0.0f, 500.0f});
}

void GameDressUp::ScrollLeftItemGroupsList() {
    NudgeScrollView(scrollRectItemGroups.Get(), {500.0f, 0.0f});
}

void GameDressUp::ScrollRightItemGroupsList() {
    NudgeScrollView(scrollRectItemGroups.Get(), {-500.0f, 0.0f});
}

void GameDressUp::NudgeScrollView(platform::ScrollRect* scrollView, glm::vec2 addedVelocity) {
    if (scrollView == nullptr) {
        return;
    }
    // Corrected before the push, so the new velocity starts from a position just inside the ends.
    CorrectScrollPosition(*scrollView);
    // Added to the current velocity, so quick presses build up: a second press at 300 gives 800.
    scrollView->SetVelocity(scrollView->GetVelocity() + addedVelocity);
}

void GameDressUp::CorrectScrollPosition(platform::ScrollRect& scrollView) {
    // The items list's shape decides the axis, for the tab strip too.
    const platform::ScrollRect* items = scrollRectItems.Get();
    auto* rect =
        items != nullptr ? items->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    const glm::vec2 size = rect->GetSize();
    // A 900 by 200 list counts as horizontal; a square one falls to the vertical branch. The clamp
    // turns a position of exactly 1 into 0.9999 and 0 into 0.0001, and leaves 0.4 alone.
    if (size.x > size.y) {
        scrollView.SetHorizontalNormalizedPosition(
            std::clamp(scrollView.GetHorizontalNormalizedPosition(), 0.0001f, 0.9999f));
    } else {
        scrollView.SetVerticalNormalizedPosition(
            std::clamp(scrollView.GetVerticalNormalizedPosition(), 0.0001f, 0.9999f));
    }
}

}  // namespace game
