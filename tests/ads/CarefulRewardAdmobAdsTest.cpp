/*
 * Follows the rewarded ad's loop through request, load, show, close and replacement, on a
 * simulated network with hand-stepped frames. The component holds the current handle in
 * `rewardedAd`; the handle's events set a reload delay, on which the loop drops the handle, waits
 * and asks for the next one. The tests observe this through `NeedReloadAfter`, the handle itself,
 * the log, and the static text of `AdmobTestPanel`, which gains a short mark per event and starts
 * over with a new request.
 */
#include "ads/CarefulRewardAdmobAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdmobTestPanel.h"
#include "ads/CarefulAdmobIniter.h"
#include "platform/services/AdNetwork.h"

namespace {

using game::AdmobTestPanel;
using game::CarefulAdmobIniter;
using game::CarefulRewardAdmobAds;
using game::testing::AdsGame;
using game::testing::TestBehaviour;
using platform::AdKind;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The delay is zero, not empty: an empty one stands for an initialization that does not finish, as
// one test below needs.
platform::AdNetworkBehaviour Instant() {
    auto b = TestBehaviour();
    b.initializeDelay = 0.0;
    return b;
}

// The gate finished, then the rewarded ads created between two frames.
struct Rewarded : AdsGame {
    // The order matters: the gate gets its frame before the rewarded component exists, so the
    // tests can count the component's own frames from a finished gate.
    explicit Rewarded(platform::AdNetworkBehaviour b = Instant()) : AdsGame(std::move(b)) {
        Add<CarefulAdmobIniter>("Ads");
        Step();
        ads = &Add<CarefulRewardAdmobAds>("Rewarded");
    }
    // Steps until the loop has a loaded handle.
    void StepUntilReady() {
        // The limit of 40 frames is 10 s of game clock, more than a failed load's wait of 3 s and
        // a frame plus the next load.
        for (int i = 0; i < 40 && !ads->IsReadyToShow(); ++i) {
            Step();
        }
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(ads->IsReadyToShow());
    }
    CarefulRewardAdmobAds* ads = nullptr;
};

TEST(CarefulRewardAdmobAdsTest, TheFirstRequestComesInTheThirdFrameOfTheComponentsLife) {
    Rewarded game;  // created after frame 1: its life's first frame
    EXPECT_EQ(CarefulRewardAdmobAds::instance.Get(), game.ads);
    game.Step();
    EXPECT_FALSE(game.ads->rewardedAd);
    EXPECT_EQ(AdmobTestPanel::text, "no text");
    game.Step();
    ASSERT_TRUE(game.ads->rewardedAd);
    EXPECT_EQ(AdmobTestPanel::text, "rq, ");
    EXPECT_EQ(game.ads->rewardedAd->AdUnitId(), game.ads->adUnitId);
    auto handles = game.Network().Describe().handles;
    ASSERT_EQ(handles.size(), 1u);
    // An empty optional is not equal to a default request, so this also proves that a request was
    // made. Unlike the banner's, it carries no extras.
    EXPECT_EQ(handles[0].request, platform::AdRequest{}) << "a plain request";
    game.Step(2);
    EXPECT_TRUE(game.ads->IsReadyToShow());
    EXPECT_EQ(AdmobTestPanel::text, "rq, l, ");
    EXPECT_TRUE(game.log.Contains("Loaded"));
}

TEST(CarefulRewardAdmobAdsTest, NoRequestWhileTheGateHasNotFinished) {
    auto behaviour = Instant();
    // With no delay at all the gate stays unfinished, and the 40 frames below give 10 s in which a
    // request could wrongly appear.
    behaviour.initializeDelay.reset();
    AdsGame game(behaviour);
    game.Add<CarefulAdmobIniter>("Ads");
    auto& ads = game.Add<CarefulRewardAdmobAds>("Rewarded");
    game.Step(40);
    EXPECT_FALSE(ads.rewardedAd);
    EXPECT_FALSE(ads.IsReadyToShow());
    EXPECT_EQ(AdmobTestPanel::text, "no text");
    EXPECT_EQ(game.HandlesOf(AdKind::Rewarded), 0u);
}

TEST(CarefulRewardAdmobAdsTest, AFailedLoadIsReplacedThreeSecondsOfRealTimeAndAFrameLater) {
    auto behaviour = Instant();
    behaviour.fill = false;
    behaviour.loadError = "No fill.";
    Rewarded game(behaviour);
    // A wait in scaled game time would never end at scale 0, so the retry below shows which clock
    // is used. The network's own 0.5 s pass as well.
    game.World().SetTimeScale(0.0);  // the delay counts real time
    game.Step(2);                    // requested
    ASSERT_TRUE(game.ads->rewardedAd);
    game.Step(2);  // failed 0.5 s later, and dropped in that frame
    EXPECT_THAT(AdmobTestPanel::text, EndsWith("ftl:'No fill.', "));
    EXPECT_EQ(AdmobTestPanel::text, "rq, ftl:'No fill.', ");
    EXPECT_TRUE(game.log.Contains("Failed to load: 'No fill.'"));
    EXPECT_FALSE(game.ads->IsReadyToShow());
    EXPECT_FALSE(game.ads->rewardedAd);
    game.Step(12);  // 3 s
    EXPECT_FALSE(game.ads->rewardedAd);
    game.Step();  // and one frame
    ASSERT_TRUE(game.ads->rewardedAd);
    EXPECT_EQ(AdmobTestPanel::text, "rq, ");
}

TEST(CarefulRewardAdmobAdsTest, FailedLoadsAreRetriedWhetherTheyFailLaterOrInsideTheLoadCall) {
    for (const double latency : {0.5, 0.0}) {
        SCOPED_TRACE(latency);
        AdmobTestPanel::text = "no text";
        auto behaviour = Instant();
        behaviour.fill = false;
        behaviour.loadLatency = latency;
        Rewarded game(behaviour);
        game.World().SetTimeScale(0.0);  // the delay counts real time
        // With the 0.5 s latency the requests fall in steps 2, 17 and 32 and fail in steps 4, 19
        // and 34, so three failures fit into the 42 steps.
        game.Step(2 + 4 * 10);           // ten seconds
        // A request every 3 s and two frames or so: at least three in ten seconds.
        const std::vector<std::string> infos = game.log.Infos();
        EXPECT_GE(std::count(infos.begin(), infos.end(), "Failed to load: 'No fill.'"), 3);
        // `auto` takes a copy, so the latency of this round stays as it is and only `fill`
        // changes.
        auto fills = game.Network().Behaviour();
        fills.fill = true;
        game.Network().SetBehaviour(fills);
        game.StepUntilReady();
        EXPECT_TRUE(game.ads->IsReadyToShow());
    }
}

TEST(CarefulRewardAdmobAdsTest, AWatchedAdPaysOnTheMainThreadAndIsReplacedHalfASecondAfterClosing) {
    Rewarded game;
    game.StepUntilReady();
    game.World().SetTimeScale(0.0);
    int rewards = 0;
    std::thread::id rewardedOn;
    game.ads->Show([&] {
        ++rewards;
        rewardedOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(game.ads->IsReadyToShow());
    game.Step(8);  // 2 s of video: reward, then closed
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardedOn, std::this_thread::get_id());
    // The marks stand in the order of the events: the reward is earned before the close, so the
    // payment does not depend on what closing does.
    EXPECT_EQ(AdmobTestPanel::text, "rq, l, o, e, c, ");
    EXPECT_FALSE(game.ads->rewardedAd) << "dropped in the frame of the close";
    game.Step(2);  // 0.5 s
    EXPECT_FALSE(game.ads->IsReadyToShow());
    EXPECT_FALSE(game.ads->rewardedAd);
    game.Step();
    EXPECT_TRUE(game.ads->rewardedAd);
    EXPECT_EQ(game.ads->NeedReloadAfter(), CarefulRewardAdmobAds::NoReloadNeeded);
}

TEST(CarefulRewardAdmobAdsTest, AFailedShowIsReportedWithItsMessageAndReplacedAfterThreeSeconds) {
    auto behaviour = Instant();
    behaviour.showError = "Broken video.";
    Rewarded game(behaviour);
    game.StepUntilReady();
    bool paid = false;
    game.ads->Show([&] { paid = true; });
    game.Step();
    EXPECT_THAT(AdmobTestPanel::text, EndsWith("fts:'Broken video.', "));
    EXPECT_TRUE(game.log.Contains("Failed to show 'Broken video.'"));
    // The delay is still set after this frame; it goes back to `NoReloadNeeded` with the next
    // request.
    EXPECT_EQ(game.ads->NeedReloadAfter(), CarefulRewardAdmobAds::DelayAfterFail);
    EXPECT_FALSE(paid);
}

TEST(CarefulRewardAdmobAdsTest, ShowWithoutALoadedAdKeepsTheCallbackItHad) {
    Rewarded game;
    int first = 0;
    game.ads->onReward = [&] { ++first; };
    // Nothing has been stepped, so there is no handle yet. If `Show` stored this callback anyway,
    // the call by hand below would run it and fail the test.
    game.ads->Show([] { ADD_FAILURE() << "kept"; });
    game.ads->onReward();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
}

TEST(CarefulRewardAdmobAdsTest, AnEventOfADroppedHandleStillSetsADelayForTheCurrentOne) {
    auto behaviour = Instant();
    behaviour.fill = false;
    behaviour.loadLatency = 5.0;
    Rewarded game(behaviour);
    game.Step(2);
    // The test shares ownership, so the handle outlives its drop by the loop. It also keeps the
    // address in use, which makes the later comparison with the second handle meaningful.
    std::shared_ptr<platform::RewardedAd> first = game.ads->rewardedAd;
    ASSERT_TRUE(first);
    first->Show();  // not loaded yet: fails to show, and the loop drops it
    game.Step();
    EXPECT_FALSE(game.ads->rewardedAd);
    game.Step(13);  // 3 s and a frame: the next request
    std::shared_ptr<platform::RewardedAd> second = game.ads->rewardedAd;
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    EXPECT_EQ(game.ads->NeedReloadAfter(), CarefulRewardAdmobAds::NoReloadNeeded);
    first.reset();  // only the network still knows it
    // The first load was asked for in step 2 and takes 20 frames, so it fails in step 22, which is
    // this last one (2 + 1 + 13 + 6).
    game.Step(6);   // the first handle's load fails, 5 s after it was asked for
    EXPECT_EQ(game.ads->rewardedAd, nullptr) << "the second one was dropped for it";
    // The second handle was requested in step 16 and would fail in step 36. Still loading, it
    // cannot have caused its own drop.
    EXPECT_EQ(second->State(), platform::AdState::Loading);
}

TEST(CarefulRewardAdmobAdsTest, TheLastComponentCreatedIsTheInstance) {
    Rewarded game;
    // The newest component takes over during creation, without a step. `BannerAds` does the
    // opposite and keeps the first.
    auto& later = game.Add<CarefulRewardAdmobAds>("Rewarded later");
    EXPECT_EQ(CarefulRewardAdmobAds::instance.Get(), &later);
}

}  // namespace
