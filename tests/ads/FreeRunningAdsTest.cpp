// The thread tests of the game's ads: the components run against a free-running network, whose
// events come from its own thread at real times while the frames go on, as on a phone. The
// main thread never waits for a callback, so the sanitizer build (ThreadSanitizer) sees every
// access a handler shares with the game as it happens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdmobTestPanel.h"
#include "ads/CarefulAdmobIniter.h"
#include "ads/CarefulRewardAdmobAds.h"
#include "ads/InterstitialAds.h"
#include "platform/services/AdNetwork.h"

namespace {

using game::AdmobTestPanel;
using game::CarefulAdmobIniter;
using game::CarefulRewardAdmobAds;
using game::InterstitialAds;
using game::testing::AdsGame;
using game::testing::TestBehaviour;
using platform::AdKind;
using platform::CallbackTiming;

// Quick, in real time: the network's times are wall-clock seconds here.
platform::AdNetworkBehaviour RealTimes() {
    auto b = TestBehaviour();
    b.initializeDelay = 0.02;
    b.loadLatency = 0.03;
    b.adSeconds = 0.1;
    b.closeEarlyAfter = 0.05;
    return b;
}

struct FreeRunning : AdsGame {
    explicit FreeRunning(platform::AdNetworkBehaviour behaviour = RealTimes())
        : AdsGame(std::move(behaviour), platform::DevicePlatform::Android, {},
                  CallbackTiming::FreeRunning) {
        Add<CarefulAdmobIniter>("Ads");
    }
    int Count(const std::string& info) const {
        const std::vector<std::string> infos = log.Infos();
        return int(std::count(infos.begin(), infos.end(), info));
    }
};

TEST(FreeRunningAdsTest, AWatchedRewardedVideoPaysOnTheMainThreadAndIsReplaced) {
    FreeRunning game;
    auto& ads = game.Add<CarefulRewardAdmobAds>("Rewarded");
    ASSERT_TRUE(game.StepUntilReal([&] { return ads.IsReadyToShow(); }));
    const int first = ads.rewardedAd->Id();
    int rewards = 0;
    std::thread::id rewardedOn;
    ads.Show([&] {
        ++rewards;
        rewardedOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(game.StepUntilReal([&] { return rewards == 1; }));
    EXPECT_EQ(rewardedOn, std::this_thread::get_id());
    ASSERT_TRUE(
        game.StepUntilReal([&] { return ads.IsReadyToShow() && ads.rewardedAd->Id() != first; }));
    EXPECT_EQ(rewards, 1);
    EXPECT_THAT(AdmobTestPanel::text, ::testing::StartsWith("rq, "));
}

TEST(FreeRunningAdsTest, FailedLoadsAreRetriedWhileTheFailuresComeFromTheNetworksThread) {
    auto behaviour = RealTimes();
    behaviour.fill = false;
    behaviour.loadLatency = 0.0;
    FreeRunning game(behaviour);
    auto& ads = game.Add<CarefulRewardAdmobAds>("Rewarded");
    ASSERT_TRUE(game.StepUntilReal([&] { return game.Count("Failed to load: 'No fill.'") >= 3; }));
    auto fills = game.Network().Behaviour();
    fills.fill = true;
    game.Network().SetBehaviour(fills);
    EXPECT_TRUE(game.StepUntilReal([&] { return ads.IsReadyToShow(); }));
}

TEST(FreeRunningAdsTest, AClosedInterstitialIsReplacedOnTheMainThread) {
    FreeRunning game;
    game.Add<InterstitialAds>("Interstitial");
    ASSERT_TRUE(game.StepUntilReal([] {
        return InterstitialAds::adMobInterstitial && InterstitialAds::adMobInterstitial->IsLoaded();
    }));
    const int shown = InterstitialAds::adMobInterstitial->Id();
    InterstitialAds::Show(game.World());
    ASSERT_TRUE(game.StepUntilReal([&] {
        return InterstitialAds::adMobInterstitial->Id() != shown &&
               InterstitialAds::adMobInterstitial->IsLoaded();
    }));
    EXPECT_EQ(game.Count("AdMob Interstitial OnAdClosed"), 1);
    EXPECT_EQ(game.HandlesOf(AdKind::Interstitial), 1u) << "the closed one was destroyed";
}

}  // namespace
