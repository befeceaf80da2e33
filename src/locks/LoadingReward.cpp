/*
 * Runs the reward wait as one task that, left to itself, ends in one of two ways: it shows a video
 * with a callback that unlocks the item, or it unlocks the item directly at the time-out.
 * LoadingON sets the waiting look and starts the task, which polls the ads and moves the bar;
 * LoadingOff undoes the look. EndWait stops the task by name, so its string has to match the one
 * LoadingON starts it with. Dialog, bar and buttons are resolved at each use and skipped when
 * gone.
 */
#include "locks/LoadingReward.h"

#include <functional>

#include "ads/CarefulRewardAdmobAds.h"
#include "framework/ProcessWide.h"
#include "locks/Locking.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

// What the reward of every wait does: the item locks unlock the overlay pressed last. On the
// main thread: the rewarded ads hand the reward over before calling it.
std::function<void()> RewardCallback(platform::World& world) {
    // Looks the item locks up when the reward arrives instead of capturing them now, as they may
    // be replaced while the video plays. The world is held by reference and has to outlive the
    // callback.
    return [&world] {
        if (Locking* locks = Locking::Instance(world)) {
            locks->UnLockObject();
        }
    };
}

}  // namespace

void LoadingReward::Awake() {
    ClaimInstanceLastCreatedWins(instance, *this);
}

void LoadingReward::SetFill(float amount) {
    if (platform::GameObject* bar = fillLoading.Get()) {
        if (auto* image = bar->GetComponent<platform::Image>()) {
            image->SetFillAmount(amount);
        }
    }
}

void LoadingReward::SetWaitingLook(bool waiting) {
    if (platform::GameObject* d = dialog.Get()) {
        if (auto* animator = d->GetComponent<platform::Animator>()) {
            animator->SetBool("inDownload", waiting);
        }
    }
    for (const platform::Ref<platform::Button>& button : {btnNo, btnYes}) {
        if (platform::Button* b = button.Get()) {
            b->interactable = !waiting;
        }
    }
}

void LoadingReward::LoadingON() {
    SetWaitingLook(true);
    corut = StartTask("CorWaitForReward", CorWaitForReward());
}

void LoadingReward::LoadingOff() {
    SetWaitingLook(false);
    SetFill(0.0f);
}

void LoadingReward::EndWait() {
    // Once a video has been handed over the task has finished, so a later call returns here and
    // the reward still unlocks.
    if (!corut.IsRunning()) {
        return;
    }
    StopTask("CorWaitForReward");
    corut = {};
    LoadingOff();
    if (platform::GameObject* d = dialog.Get()) {
        d->SetActive(false);
    }
}

platform::Task LoadingReward::CorWaitForReward() {
    platform::World& world = GetWorld();
    bool isWork = true;
    bool reportedNoRewardedAds = false;
    // Taken before the first delay, so that second counts towards the ten: the first check sees
    // about 1 second and fills the bar to about 0.1.
    startTime = static_cast<float>(world.Time().gameTime);
    co_await platform::WaitSeconds{kCheckSeconds};
    while (isWork) {
        const float elapsed = static_cast<float>(world.Time().gameTime) - startTime;
        SetFill(elapsed / static_cast<float>(kTimeOutSeconds));
        CarefulRewardAdmobAds* rewarded = InstanceIn(CarefulRewardAdmobAds::instance, world);
        if (rewarded == nullptr && !reportedNoRewardedAds) {
            // Never ready, then: the wait runs into its time-out and unlocks anyway.
            reportedNoRewardedAds = true;
            platform::Log::Error(
                "LoadingReward: there are no rewarded ads (CarefulRewardAdmobAds) in the scene, "
                "so no video can be shown; the item is unlocked at the time-out");
        }
        // Readiness is tested before the time-out, so a video that is ready at the ten-second
        // check is still shown.
        if (rewarded != nullptr && rewarded->IsReadyToShow()) {
            SetFill(1.0f);
            isWork = false;
            LoadingOff();
            if (platform::GameObject* d = dialog.Get()) {
                d->SetActive(false);
            }
            rewarded->Show(RewardCallback(world));
        } else if (elapsed >= static_cast<float>(kTimeOutSeconds)) {
            if (Locking* locks = Locking::Instance(world)) {
                locks->UnLockObject();
            }
            isWork = false;
            LoadingOff();
            if (platform::GameObject* d = dialog.Get()) {
                d->SetActive(false);
            }
        }
        if (isWork) {
            co_await platform::WaitSeconds{kCheckSeconds};
        }
    }
}

}  // namespace game
