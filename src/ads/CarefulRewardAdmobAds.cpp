/*
 * Keeps a rewarded ad requested, shown and replaced through one endless frame task. CorLoop waits
 * for the ad service, asks for a handle, and then looks once per frame at needReloadAfter, which
 * the event handlers set when a load or a show fails or the ad closes. Show only passes the
 * callback and starts the ad; the reward comes back through the main-thread queue. Each component
 * has its own loop and shared state, while the status text is common to all.
 */
#include "ads/CarefulRewardAdmobAds.h"

#include "ads/AdmobTestPanel.h"
#include "ads/CarefulAdmobIniter.h"
#include "framework/ProcessWide.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"

namespace game {

bool CarefulRewardAdmobAds::IsReadyToShow() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

void CarefulRewardAdmobAds::Show(std::function<void()> callback) {
    if (!IsReadyToShow()) {
        // Returns before onReward is touched, so a refused call leaves the callback of an earlier
        // Show in place.
        return;
    }
    onReward = std::move(callback);
    rewardedAd->Show();
}

void CarefulRewardAdmobAds::Awake() {
    ClaimInstanceLastCreatedWins(instance, *this);
    corLoop = StartTask("CorLoop", CorLoop());
}

platform::Task CarefulRewardAdmobAds::CorLoop() {
    co_await platform::NextFrame{};
    for (;;) {
        // The state is read before the frame wait, so the loop goes on one frame after the frame
        // in which it saw Finish.
        const bool finished = CarefulAdmobIniter::state.load() == InitState::Finish;
        co_await platform::NextFrame{};
        if (finished) {
            break;
        }
    }
    for (;;) {
        if (!rewardedAd) {
            // Cleared before the request, never after it: a load can fail inside the call
            // itself, and its retry must not be wiped out.
            shared_->needReloadAfter.store(NoReloadNeeded);
            AdmobTestPanel::text = "rq, ";
            // Without an ad network this stays empty and the request is repeated in the next
            // frame. If the load fails, the handler stores 3.0, and a later pass takes the branch
            // below: it drops the handle, waits 3 s and comes back here for a new one.
            rewardedAd = RequestAd();
            // An exact comparison is enough here, because the handlers store the named constants
            // unchanged.
            co_await platform::NextFrame{};
        } else if (const float delay = shared_->needReloadAfter.load(); delay != NoReloadNeeded) {
            rewardedAd.reset();  // simply let go: no further call on it
            co_await platform::WaitRealSeconds{delay};
            co_await platform::NextFrame{};
        } else {
            co_await platform::NextFrame{};
        }
    }
}

std::shared_ptr<platform::RewardedAd> CarefulRewardAdmobAds::RequestAd() {
    platform::AdNetwork* network = GetWorld().ServiceFor<platform::AdNetwork>(*this);
    if (network == nullptr) {
        return nullptr;
    }
    std::shared_ptr<platform::RewardedAd> ad = network->CreateRewarded(adUnitId);
    // Each handler below captures its own copy. The copy shares ownership of the Shared block, so
    // a late event can still write to it, and it refers to the component only through a Ref, which
    // does not keep it alive.
    HandlerContext context{shared_, &GetWorld().GetMainThreadQueue(),
                           platform::Ref<CarefulRewardAdmobAds>(this)};
    ad->OnAdLoaded([context] { HandleOnAdLoaded(context); });
    ad->OnAdFailedToLoad([context](const std::string& m) { HandleOnAdFailedToLoad(context, m); });
    ad->OnAdOpening([context] { HandleOnAdOpening(context); });
    ad->OnAdFailedToShow([context](const std::string& m) { HandleOnAdFailedToShow(context, m); });
    ad->OnAdClosed([context] { HandleOnAdClosed(context); });
    ad->OnUserEarnedReward(
        [context](const platform::AdReward& r) { HandleOnEarnedReward(context, r); });
    // Last, after all handlers are attached, since a load can fail inside this very call and the
    // loop learns of it only through the failure handler.
    ad->LoadAd(platform::AdRequestBuilder().Build());
    return ad;
}

void CarefulRewardAdmobAds::AppendStatus(const HandlerContext& context, std::string code) {
    context.queue->Post([code = std::move(code)] { AdmobTestPanel::text += code; });
}

void CarefulRewardAdmobAds::HandleOnAdLoaded(const HandlerContext& context) {
    platform::Log::Info("Loaded");
    AppendStatus(context, "l, ");
}

void CarefulRewardAdmobAds::HandleOnAdFailedToLoad(const HandlerContext& context,
                                                   const std::string& message) {
    platform::Log::Info("Failed to load: '" + message + "'");
    AppendStatus(context, "ftl:'" + message + "', ");
    context.shared->needReloadAfter.store(DelayAfterFail);
}

void CarefulRewardAdmobAds::HandleOnAdOpening(const HandlerContext& context) {
    platform::Log::Info("Opening now");
    AppendStatus(context, "o, ");
}

void CarefulRewardAdmobAds::HandleOnAdFailedToShow(const HandlerContext& context,
                                                   const std::string& message) {
    platform::Log::Info("Failed to show '" + message + "'");
    AppendStatus(context, "fts:'" + message + "', ");
    context.shared->needReloadAfter.store(DelayAfterFail);
}

void CarefulRewardAdmobAds::HandleOnAdClosed(const HandlerContext& context) {
    platform::Log::Info("Closed");
    AppendStatus(context, "c, ");
    // A closed ad is replaced as well, after 0.5 s instead of the 3 s that follow a failure.
    context.shared->needReloadAfter.store(DelayAfterNormal);
}

void CarefulRewardAdmobAds::HandleOnEarnedReward(const HandlerContext& context,
                                                 const platform::AdReward&) {
    platform::Log::Info("Player must earn the reward");
    // The callback changes scene objects and the settings store: main thread only.
    context.queue->Post([owner = context.owner] {
        // The Ref is resolved when the queued work runs, not when the event arrives: if the
        // component is gone by then, the code is still added to the status text but no reward is
        // paid.
        AdmobTestPanel::text += "e, ";
        if (CarefulRewardAdmobAds* ads = owner.Get(); ads != nullptr && ads->onReward) {
            ads->onReward();
        }
    });
}

}  // namespace game
