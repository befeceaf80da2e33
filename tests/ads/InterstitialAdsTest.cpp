/*
 * Tests when interstitials are requested, shown and replaced, by stepping a simulated game and
 * reading its ad network, its log and the static members of InterstitialAds. The ad initialiser
 * and the ads component are added to the game, a few frames let the request go out and load, and
 * then the static calls are made. Show leaves the time stamp as it is, while ShowSometimes checks
 * it and moves it. The handle, the stamp and the live component are statics that the tests read
 * directly, so each test starts from a new game.
 */
#include "ads/InterstitialAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/CarefulAdmobIniter.h"
#include "platform/services/AdNetwork.h"

namespace {

using game::CarefulAdmobIniter;
using game::InterstitialAds;
using game::testing::AdsGame;
using game::testing::TestBehaviour;
using platform::AdKind;
using platform::AdState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the info lines that equal this text as a whole; a longer line that merely contains it
// adds nothing. ShowSometimes logs it once per attempt and Show does not, so the count tells the
// two apart.
int ShowAttempts(const platform::LogCapture& log) {
    int n = 0;
    for (const std::string& line : log.Infos()) {
        n += line == "lollollo" ? 1 : 0;
    }
    return n;
}

// With no delay, the ad service is ready without using up frames of its own. Loading an ad still
// takes time.
platform::AdNetworkBehaviour Instant() {
    auto b = TestBehaviour();
    b.initializeDelay = 0.0;
    return b;
}

// The first call attempts whatever the time, and its stamp is never below 30: a call at 10 s
// stamps 30, one at 100 s stamps 100. Later calls need more than 30 s since the stamp, so 45 - 30
// = 15 is refused and 61 - 30 = 31 passes. At exactly 60 the difference is 30, which is not
// enough; a quarter of a second later it is.
TEST(InterstitialShowSometimesTest, AttemptsOnlyWhenMoreThanThirtySecondsHavePassed) {
    struct Call {
        double at;
        bool attempts;
        float stampAfter;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"the rule's example",
         {{10, true, 30}, {45, false, 30}, {61, true, 61}, {70, false, 61}, {95, true, 95}}},
        {"exactly 30 s after the stamp", {{10, true, 30}, {60, false, 30}, {60.25, true, 60.25f}}},
        {"a first call after 30 s", {{100, true, 100}, {120, false, 100}}},
    };
    for (const Case& c : cases) {
        AdsGame game;
        int attempts = 0;
        for (const Call& call : c.calls) {
            game.StepUntil(call.at);
            // The clock must stop exactly on the wanted time, or the cases at 60 and 60.25 would
            // not test the limit.
            ASSERT_DOUBLE_EQ(game.World().Time().gameTime, call.at);
            InterstitialAds::ShowSometimes(game.World());
            // The log is not cleared between calls, so the expected count is a running total.
            attempts += call.attempts ? 1 : 0;
            EXPECT_EQ(ShowAttempts(game.log), attempts) << c.name << " at " << call.at;
            EXPECT_EQ(InterstitialAds::timestampLastInterstitialShown, call.stampAfter)
                << c.name << " at " << call.at;
        }
    }
}

// An interstitial loaded and ready, on Android, with the gate finished at once.
struct LoadedInterstitial : AdsGame {
    // Five frames of 0.25 s are enough for the request to go out and the ad to load.
    LoadedInterstitial() : AdsGame(Instant()) {
        Add<CarefulAdmobIniter>("Ads");
        Add<InterstitialAds>("Interstitial");
        Step(5);
    }
};

TEST(InterstitialAdsTest, OnAndroidTheGateLeadsToOneLoadedInterstitialWithTheFamilyRequest) {
    LoadedInterstitial game;
    ASSERT_TRUE(InterstitialAds::adMobInterstitial);
    EXPECT_TRUE(InterstitialAds::adMobInterstitial->IsLoaded());
    EXPECT_EQ(InterstitialAds::adMobInterstitialID, InterstitialAds::ADMOB_INTERSTITIAL_ID_ANDROID);
    auto handles = game.Network().Describe().handles;
    // Must hold before handles[0] is read, and shows that the gate led to a single request.
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0].request->childDirected, true);
    EXPECT_EQ(handles[0].request->extras.size(), 2u);
    EXPECT_TRUE(game.log.Contains("Preloading AdMob Interstitial"));
}

TEST(InterstitialAdsTest, OnTheDesktopNoInterstitialIsEverRequested) {
    AdsGame game(Instant(), platform::DevicePlatform::Desktop);
    game.Add<CarefulAdmobIniter>("Ads");
    game.Add<InterstitialAds>("Interstitial");
    game.Step(10);
    // The Android id is chosen here too; what differs on the desktop is that no ad object is made.
    EXPECT_EQ(InterstitialAds::adMobInterstitialID, InterstitialAds::ADMOB_INTERSTITIAL_ID_ANDROID);
    EXPECT_FALSE(InterstitialAds::adMobInterstitial);
    InterstitialAds::Show(game.World());
    InterstitialAds::ShowSometimes(game.World());
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
    EXPECT_EQ(ShowAttempts(game.log), 1) << "the attempt is still logged and stamped";
    // Ten frames are only 2.5 s of game time, so the stamp is the lower bound of 30 and not the
    // time of the call.
    EXPECT_EQ(InterstitialAds::timestampLastInterstitialShown, 30.0f);
}

TEST(InterstitialAdsTest, ShowShowsTheLoadedInterstitialAndLeavesTheStampAlone) {
    LoadedInterstitial game;
    InterstitialAds::Show(game.World());
    ASSERT_TRUE(game.Network().ShownFullScreen().has_value());
    EXPECT_EQ(game.Network().ShownFullScreen()->kind, AdKind::Interstitial);
    EXPECT_EQ(InterstitialAds::timestampLastInterstitialShown, 0.0f);
}

TEST(InterstitialAdsTest, AClosedInterstitialIsReplacedOnTheMainThreadAtOnce) {
    LoadedInterstitial game;
    // The id is copied now because the handle is replaced once the ad closes.
    const int shown = InterstitialAds::adMobInterstitial->Id();
    InterstitialAds::Show(game.World());
    // Drops the line about the first preload, so that the list below holds only what closing the
    // ad causes.
    game.log.Clear();
    game.Step(8);  // watched for 2 s
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
    EXPECT_THAT(game.log.Infos(),
                ElementsAre("AdMob Interstitial OnAdClosed", "Preloading AdMob Interstitial"));
    ASSERT_TRUE(InterstitialAds::adMobInterstitial);
    EXPECT_NE(InterstitialAds::adMobInterstitial->Id(), shown);
    EXPECT_EQ(InterstitialAds::adMobInterstitial->State(), AdState::Loading);
    EXPECT_EQ(game.HandlesOf(AdKind::Interstitial), 1u) << "the closed one was destroyed";
    game.Step(2);
    EXPECT_TRUE(InterstitialAds::adMobInterstitial->IsLoaded());
}

TEST(InterstitialAdsTest, AStartUpShowDoesNotKeepShowSometimesFromShowingSoonAfter) {
    LoadedInterstitial game;
    InterstitialAds::Show(game.World());
    // Eight of these frames pass while the ad is watched and two more load its replacement; the
    // rest is slack.
    game.Step(12);  // closed and replaced
    ASSERT_TRUE(InterstitialAds::adMobInterstitial->IsLoaded());
    // Show left the stamp at 0, so this still counts as a first call and attempts, though only
    // about four seconds have passed.
    InterstitialAds::ShowSometimes(game.World());
    EXPECT_TRUE(game.Network().ShownFullScreen().has_value());
}

TEST(InterstitialAdsTest, ShowSometimesAfterDelayWaitsGameTimeOnTheLiveComponentOnly) {
    {
        AdsGame none;
        InterstitialAds::ShowSometimesAfterDelay(none.World(), 1.0f);
        // Two seconds, twice the delay asked for: without a live component the call is dropped,
        // not kept for later.
        none.Step(8);
        EXPECT_EQ(ShowAttempts(none.log), 0);
    }

    LoadedInterstitial game;
    InterstitialAds::ShowSometimesAfterDelay(game.World(), 1.0f);
    // At 0.25 s a frame, three frames make 0.75 s and the fourth reaches the delay of 1 s.
    game.Step(3);
    EXPECT_EQ(ShowAttempts(game.log), 0);
    game.Step();
    EXPECT_EQ(ShowAttempts(game.log), 1);
    EXPECT_TRUE(game.Network().ShownFullScreen().has_value());
}

TEST(InterstitialAdsTest, ASecondComponentDestroysItsOwnObjectAndStartsNoWait) {
    LoadedInterstitial game;
    const int handle = InterstitialAds::adMobInterstitial->Id();
    game.Add<InterstitialAds>("Interstitial again");
    // As many frames as the first component needed to load its ad, so a second request would show
    // up in the handle count.
    game.Step(5);
    EXPECT_EQ(game.World().Find("Interstitial again"), nullptr);
    EXPECT_EQ(InterstitialAds::adMobInterstitial->Id(), handle);
    EXPECT_EQ(game.HandlesOf(AdKind::Interstitial), 1u);
}

TEST(InterstitialAdsTest, TeardownDestroysTheHandle) {
    LoadedInterstitial game;
    // The statics outlive the game object, so its teardown has to clear them as well as destroy
    // the network's handle.
    game.World().Destroy(InterstitialAds::instance->GetGameObject());
    game.Step();
    EXPECT_FALSE(InterstitialAds::adMobInterstitial);
    EXPECT_FALSE(InterstitialAds::instance);
    EXPECT_EQ(game.HandlesOf(AdKind::Interstitial), 0u);
}

}  // namespace
