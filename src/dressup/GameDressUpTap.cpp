// GameDressUp: tapping a worn item on the doll to take it off (with the take-off question), the
// reset button, and the rating, more-games and privacy-policy buttons.

#include <vector>

#include "dressup/DressUpUi.h"
#include "dressup/GameDressUp.h"

#include "ads/InterstitialAds.h"
#include "effects/BtnBlur.h"
#include "framework/ProcessWide.h"
#include "links/WebLinks.h"
#include "locks/LoadingReward.h"
#include "platform/core/World.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/services/Links.h"

namespace game {

using dressup_ui::SetAnimatorFlag;
using platform::Collider2D;
using platform::GameObject;
using platform::Ref;
using platform::SpriteRenderer;

void GameDressUp::HandleOnTouchDownEvent(glm::vec3 tapPos) {
    EquippableItem* item =
        EquippableItem::GetEquippableItemToWhichSpriteBelongs(GetFrontmostSpriteAtTapPos(tapPos));
    const Doll* current = doll.Get();
    // A touch that raises no question leaves an open one as it is: "yes" answers the question
    // on screen, about the item whose picture it shows, never about whatever was touched last.
    if (item == nullptr || current == nullptr ||
        !current->HasDisplayedItemEquipped(Ref<EquippableItem>(item)) ||
        !CanUnequipItemWithoutReplacement(*item)) {
        return;
    }
    displayedItemToUnequip = Ref<EquippableItem>(item);
    if (GameObject* popup = popupUnequipQ.Get()) {
        popup->SetActive(true);
    }
    Ref<platform::Sprite> icon;
    platform::Color unusedColor{0.5f, 0.5f, 0.5f, 1.0f};
    item->GetIcon(icon, unusedColor);
    // The picture keeps its own colour.
    if (platform::Image* image = imgItemToUnequip.Get()) {
        image->sprite = icon;
    }
}

SpriteRenderer* GameDressUp::GetFrontmostSpriteAtTapPos(glm::vec3 tapPos) const {
    const auto* cam = GetComponent<platform::Camera>();
    if (cam == nullptr) {
        return nullptr;
    }
    const glm::vec3 world = cam->ScreenToWorldPoint(tapPos);
    return GetFrontmostSpriteFromColliders(
        platform::Physics2D::OverlapPointAll(GetWorld(), glm::vec2(world.x, world.y)));
}

SpriteRenderer* GameDressUp::GetFrontmostSpriteFromColliders(
    const std::vector<Collider2D*>& colliders) {
    SpriteRenderer* best = nullptr;
    for (const Collider2D* collider : colliders) {
        auto* renderer = collider->GetGameObject().GetComponent<SpriteRenderer>();
        if (renderer == nullptr) {
            continue;
        }
        // Strictly greater: among equal sorting orders the collider listed first stays.
        if (best == nullptr || renderer->sortingOrder > best->sortingOrder) {
            best = renderer;
        }
    }
    return best;
}

void GameDressUp::OnUnequipItemA(bool wantsToUnequip) {
    if (GameObject* popup = popupUnequipQ.Get()) {
        popup->SetActive(false);
    }
    if (wantsToUnequip) {
        // Only what the question may be about is taken off: an item that has gone meanwhile,
        // or one whose slot may never be empty, stays as it is.
        const EquippableItem* pending = displayedItemToUnequip.Get();
        Doll* current = doll.Get();
        if (pending != nullptr && current != nullptr &&
            CanUnequipItemWithoutReplacement(*pending)) {
            current->UnequipDisplayedItem(displayedItemToUnequip);
        }
        RefreshEquipStateOfItemsPanel();
        NoteWornSetChanged();
    }
    displayedItemToUnequip = nullptr;
}

void GameDressUp::OnBtnResetPressed() {
    if (Looks* kept = looks.Get()) {
        kept->DollReset();
    }
    if (Doll* current = doll.Get()) {
        // The displayed items are below the doll and go with it.
        GetWorld().Destroy(current->GetGameObject());
    }
    if (GameObject* rain = GetWorld().FindWithTag("rain")) {
        GetWorld().Destroy(*rain);
    }
    doll = nullptr;
    // The reward wait belongs to the doll being dressed: the selection must not get its video.
    if (LoadingReward* wait = InstanceIn(LoadingReward::instance, GetWorld())) {
        wait->EndWait();
    }
    ResetDressUp();
    // An interstitial may be shown now, by the 30-second rule.
    InterstitialAds::ShowSometimes(GetWorld());
    if (BtnBlur* blur = InstanceIn(BtnBlur::Instance, GetWorld())) {
        blur->UnblurElements();
    }
    // After the new doll has started: its first tab must not leave the zoom flags on.
    TurnPortraitZoomOff();
}

void GameDressUp::OnBtnGiveRatingPressed() {
    WebLinks::RateGame(*this);
}

void GameDressUp::OnBtnMoreGamesPressed() {
    WebLinks::OpenMoreGames(*this);
}

void GameDressUp::PrivacyPol() {
    platform::Links::Open(*this, kPrivacyPolicyUrl);
}

}  // namespace game
