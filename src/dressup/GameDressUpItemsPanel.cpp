// GameDressUp: the items panel, a pooled list of buttons for the items of the selected tab.

#include <algorithm>
#include <string>

#include "dressup/DressUpUi.h"
#include "dressup/GameDressUp.h"
#include "effects/BtnBlur.h"
#include "framework/ProcessWide.h"
#include "locks/Locking.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"

namespace game {

using dressup_ui::ImageOn;
using dressup_ui::ImageOnChild;
using dressup_ui::SizeListPanel;
using platform::GameObject;
using platform::Ref;

void GameDressUp::PopulateItemsButtons() {
    PopulateItemsButtons(Locking::Instance(GetWorld()));
}

// The pool is grown first, so every item index below n has an entry in btnItems and the loop can
// index both vectors with it. With 8 pooled buttons and a tab of 10 items, entries 8 and 9 are
// made; going on to a tab of 5 then shows 0 to 4 and hides 5 to 9.
void GameDressUp::PopulateItemsButtons(const Locking* locks) {
    const size_t n = itemsInSelectedGroup.size();
    AdjustItemsPanelSize();
    ResetItemsScrollRect();
    if (n > btnItems.size()) {
        CreateNewItemsButtons();
    }
    for (size_t i = 0; i < btnItems.size(); ++i) {
        GameObject* button = btnItems[i].Get();
        if (button == nullptr) {
            continue;
        }
        if (i < n) {
            button->SetActive(true);
            UpdateItemBtnPos(static_cast<int>(i));
            UpdateItemBtnImage(static_cast<int>(i), locks);
        } else {
            button->SetActive(false);
        }
    }
    RefreshEquipStateOfItemsPanel();
}

void GameDressUp::AdjustItemsPanelSize() {
    // A column with a step of (0, -120) and 5 items gets the size (0, 600): the sign of the step
    // gives only the direction.
    SizeListPanel(panelItems.Get(), itemsButtonsStep, itemsInSelectedGroup.size());
}

void GameDressUp::ResetItemsScrollRect() {
    // The start of the list: the left end of a row, the top of a column.
    if (platform::ScrollRect* scrollView = scrollRectItems.Get()) {
        scrollView->SetHorizontalNormalizedPosition(0.0f);
        scrollView->SetVerticalNormalizedPosition(1.0f);
    }
}

void GameDressUp::CreateNewItemsButtons() {
    for (size_t i = btnItems.size(); i < itemsInSelectedGroup.size(); ++i) {
        CreateNewItemButton(static_cast<int>(i));
    }
}

void GameDressUp::CreateNewItemButton(int itemIndex) {
    GameObject* templateButton = btnItem0.Get();
    GameObject* panel = panelItems.Get();
    if (templateButton == nullptr || panel == nullptr) {
        // Keeps the pool's indexes in step with the items; the absent entry is skipped.
        btnItems.emplace_back();
        return;
    }
    GameObject& copy = GetWorld().Instantiate(*templateButton);
    copy.GetTransform().SetParentKeepingLocal(&panel->GetTransform());
    copy.SetName("BtnItem" + std::to_string(itemIndex));
    // The overlay's name is data: UpdateItemBtnImage builds the settings key of the unlock from
    // it, so the number must follow the item index or buttons would share or swap their unlocks.
    if (GameObject* lock = copy.GetChild(1)) {
        lock->SetName("Lock" + std::to_string(itemIndex));
    }
    // Appended before the positioning, because UpdateItemBtnPos finds the button through
    // btnItems[itemIndex].
    btnItems.emplace_back(&copy);
    UpdateItemBtnPos(itemIndex);
}

void GameDressUp::UpdateItemBtnPos(int itemIndex) {
    if (GameObject* button = btnItems[static_cast<size_t>(itemIndex)].Get()) {
        // Counted from the first button's place: with that at y = -60 and a step of y = -120,
        // index 3 lands at -60 - 360 = -420.
        button->GetTransform().SetLocalPosition(item0LocalPos +
                                                itemsButtonsStep * static_cast<float>(itemIndex));
    }
}

void GameDressUp::UpdateItemBtnImage(int itemIndex) {
    UpdateItemBtnImage(itemIndex, Locking::Instance(GetWorld()));
}

// itemIndex must be below both btnItems.size() and itemsInSelectedGroup.size(), as both are
// indexed directly; the refill keeps to this by growing the pool beforehand.
void GameDressUp::UpdateItemBtnImage(int itemIndex, const Locking* locks) {
    const size_t i = static_cast<size_t>(itemIndex);
    GameObject* button = btnItems[i].Get();
    const EquippableItem* item = itemsInSelectedGroup[i].Get();
    if (button == nullptr) {
        return;
    }

    // These defaults are written even without an item, so a reused button loses the icon of the
    // tab shown before.
    Ref<platform::Sprite> iconSprite;
    platform::Color iconColor = platform::Color::White();
    if (item != nullptr) {
        item->GetIcon(iconSprite, iconColor);
    }
    if (platform::Image* icon = ImageOnChild(button, 0)) {
        icon->sprite = iconSprite;
        icon->color = iconColor;
    }

    GameObject* lock = button->GetChild(1);
    if (lock == nullptr) {
        return;
    }
    // Stays false without a lock controller, so an item marked as locking then shows its lock
    // whatever the settings hold.
    bool unlocked = false;
    if (locks != nullptr) {
        // Reused, so that refilling the panel allocates no keys (main thread only).
        static std::string key;
        // The key comes from the overlay's name and the controller's group index, not from the
        // item. index_group must therefore already be that of the selected tab when the panel is
        // refilled, and reordering a tab's items hands a stored unlock to a different item.
        Locking::WriteUnlockKey(key, lock->GetName(), locks->index_group);
        unlocked = GetWorld().Settings().GetInt(key, 0) != 0;
    }
    const bool locked = !unlocked && item != nullptr && item->locking;
    lock->SetActive(locked);
    if (locked) {
        // The pool reuses overlays: one whose unlock disabled its button and played its exit
        // takes presses again, and looks locked again, for the locked item it now covers.
        if (auto* lockButton = lock->GetComponent<platform::Button>()) {
            lockButton->interactable = true;
        }
        if (auto* animator = lock->GetComponent<platform::Animator>()) {
            animator->SetBool("StarExit", false);
        }
    }
}

void GameDressUp::RefreshEquipStateOfItemsPanel() {
    const Doll* current = doll.Get();
    const size_t n = std::min(itemsInSelectedGroup.size(), btnItems.size());
    for (size_t i = 0; i < n; ++i) {
        platform::Image* background = ImageOn(btnItems[i].Get());
        if (background == nullptr) {
            continue;
        }
        const EquippableItem* item = itemsInSelectedGroup[i].Get();
        const bool worn = current != nullptr && item != nullptr && current->HasItemEquipped(*item);
        background->sprite = worn ? btn_item_equipped : btn_item;
    }
}

void GameDressUp::OnItemBtnPressed(Ref<GameObject> btnItem) {
    const auto found = std::find(btnItems.begin(), btnItems.end(), btnItem);
    // The pool may hold empty entries, which an empty btnItem would match, so it is ruled out
    // before the index is used.
    if (btnItem && found != btnItems.end()) {
        const size_t i = static_cast<size_t>(found - btnItems.begin());
        // A pooled button beyond the tab's items is inactive and has no item.
        if (i < itemsInSelectedGroup.size()) {
            if (EquippableItem* item = itemsInSelectedGroup[i].Get()) {
                ToggleItemEquippedState(*item);
            }
        }
    }
    // Pressing an item on the first tab (or with no tab pressed yet) ends the blurred mode.
    if (GetWorld().Settings().GetInt("group_index", 0) <= 0) {
        if (BtnBlur* blur = InstanceIn(BtnBlur::Instance, GetWorld())) {
            blur->UnblurElements();
        }
    }
}

// A worn item that fills a slot which must not be empty stays on, and pressing it changes nothing
// on the doll; the repaint and the note to the looks still follow.
void GameDressUp::ToggleItemEquippedState(EquippableItem& item) {
    if (Doll* current = doll.Get()) {
        if (!current->HasItemEquipped(item)) {
            current->EquipItem(item);
        } else if (CanUnequipItemWithoutReplacement(item)) {
            current->UnequipItem(item);
        }
    }
    RefreshEquipStateOfItemsPanel();
    NoteWornSetChanged();
}

void GameDressUp::NoteWornSetChanged() {
    if (Looks* kept = looks.Get()) {
        kept->WornSetChanged();
    }
}

// One protected slot is enough to refuse: an item needing two slots, of which only the second is
// in slotsThatCantBeEmpty, passes the first round and returns false in the second.
bool GameDressUp::CanUnequipItemWithoutReplacement(const EquippableItem& item) const {
    for (Slot slot : item.neededSlots) {
        if (std::find(slotsThatCantBeEmpty.begin(), slotsThatCantBeEmpty.end(), slot) !=
            slotsThatCantBeEmpty.end()) {
            return false;
        }
    }
    return true;
}

// The signs in these four methods are those of the content's movement, opposite to the direction
// in the name: scrolling up pushes the content down, scrolling left pushes it right.
void GameDressUp::ScrollUpItemsList() {
    NudgeScrollView(scrollRectItems.Get(), {0.0f, -500.0f});
}

void GameDressUp::ScrollDownItemsList() {
    NudgeScrollView(scrollRectItems.Get(), {0.0f, 500.0f});
}

void GameDressUp::ScrollLeftItemsList() {
    NudgeScrollView(scrollRectItems.Get(), {500.0f, 0.0f});
}

void GameDressUp::ScrollRightItemsList() {
    NudgeScrollView(scrollRectItems.Get(), {-500.0f, 0.0f});
}

}  // namespace game
