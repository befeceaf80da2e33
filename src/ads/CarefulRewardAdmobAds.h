#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace platform {
class MainThreadQueue;
class RewardedAd;
struct AdReward;
}  // namespace platform

namespace game {

// Keeps one rewarded video loaded and ready, shows it on request and pays the earned reward to
// a callback (what unlocks a locked item). All handling of the handle happens in one frame
// task, the reload loop CorLoop, for the life of the component; the event handlers only log,
// add their code to the ad status text and say after how many seconds of real time the loop
// shall replace the handle (needReloadAfter).
//
// The handlers run on the ad network's thread: needReloadAfter is an atomic they share with
// the loop (held apart from the component, so that events of a handle that outlives it still
// land somewhere harmless), the status text is changed on the main thread through the world's
// main-thread queue, and so is the reward callback called.
class CarefulRewardAdmobAds : public platform::Component {
public:
    static constexpr float NoReloadNeeded = -1.0f;
    static constexpr float DelayAfterFail = 3.0f;
    static constexpr float DelayAfterNormal = 0.5f;

    // The ad unit of every request.
    std::string adUnitId = "ca-app-pub-4718203956281734/6182730495";
    // The component created last.
    static inline platform::Ref<CarefulRewardAdmobAds> instance;
    // The current handle; none until the loop asks for one and while a replacement is pending.
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    // Called, on the main thread, when the network reports an earned reward.
    std::function<void()> onReward;
    platform::TaskRef corLoop;

    // A handle exists and is loaded.
    bool IsReadyToShow() const;
    // Shows the loaded video and keeps `callback` for its reward; without one, does nothing.
    void Show(std::function<void()> callback);
    // The pending replacement delay, NoReloadNeeded when none.
    float NeedReloadAfter() const { return shared_->needReloadAfter.load(); }

    void Awake() override;

    static void Reflect(platform::ClassBuilder<CarefulRewardAdmobAds>& c) {
        c.Name("CarefulRewardAdmobAds").Base<platform::Component>();
        c.Field<&CarefulRewardAdmobAds::adUnitId>("adUnitId");
        c.StaticField<&CarefulRewardAdmobAds::instance>("instance");
    }

private:
    // What the handlers may touch from the network's thread.
    struct Shared {
        std::atomic<float> needReloadAfter{NoReloadNeeded};
    };
    // What a handler needs: where to write, and where to hand main-thread work.
    struct HandlerContext {
        std::shared_ptr<Shared> shared;
        platform::MainThreadQueue* queue = nullptr;
        platform::Ref<CarefulRewardAdmobAds> owner;
    };

    platform::Task CorLoop();
    std::shared_ptr<platform::RewardedAd> RequestAd();

    static void HandleOnAdLoaded(const HandlerContext& context);
    static void HandleOnAdFailedToLoad(const HandlerContext& context, const std::string& message);
    static void HandleOnAdOpening(const HandlerContext& context);
    static void HandleOnAdFailedToShow(const HandlerContext& context, const std::string& message);
    static void HandleOnAdClosed(const HandlerContext& context);
    static void HandleOnEarnedReward(const HandlerContext& context, const platform::AdReward&);
    // Appends `code` to the ad status text, on the main thread.
    static void AppendStatus(const HandlerContext& context, std::string code);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace game
