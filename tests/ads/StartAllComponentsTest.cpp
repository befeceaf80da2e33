/*
 * Checks that the start component shows an interstitial once, half a second after its first frame,
 * and only when the FirstLaunch setting is exactly 1. Each game stores the setting before the
 * component is added, and the ad comes from the initialiser and ads component running beside it.
 * If no ad is loaded at that moment, the chance passes.
 */
#include "screens/StartAllComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/CarefulAdmobIniter.h"
#include "ads/InterstitialAds.h"
#include "platform/settings/SettingsStore.h"

namespace {

using game::CarefulAdmobIniter;
using game::InterstitialAds;
using game::StartAllComponents;
using game::testing::AdsGame;
using game::testing::TestBehaviour;

TEST(StartAllComponentsTest, OnlyAReturningPlayerGetsTheInterstitialHalfASecondAfterTheStart) {
    struct Case {
        const char* name;
        std::optional<int> firstLaunch;
        bool shown;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false}, {"0", 0, false}, {"2", 2, false}, {"1", 1, true}};
    for (const Case& c : cases) {
        auto behaviour = TestBehaviour();
        behaviour.initializeDelay = 0.0;
        AdsGame game(behaviour);
        // An absent key is a case of its own, so nothing is written for it, not even 0.
        if (c.firstLaunch) {
            game.Settings().SetInt("FirstLaunch", *c.firstLaunch);
        }
        game.Add<CarefulAdmobIniter>("Ads");
        game.Add<InterstitialAds>("Interstitial");
        game.Step(5);  // an interstitial is loaded
        // Without a loaded ad, the cases that expect nothing shown would pass for the wrong
        // reason.
        ASSERT_TRUE(InterstitialAds::adMobInterstitial->IsLoaded()) << c.name;
        game.Add<StartAllComponents>("Start");
        game.Step(2);  // its first frame, and 0.25 s
        EXPECT_FALSE(game.Network().ShownFullScreen().has_value()) << c.name;
        game.Step();  // 0.5 s after its first frame
        EXPECT_EQ(game.Network().ShownFullScreen().has_value(), c.shown) << c.name;
        // Still 0 even when the ad was shown, so this show does not hold back a later
        // ShowSometimes.
        EXPECT_EQ(InterstitialAds::timestampLastInterstitialShown, 0.0f) << c.name;
    }
}

TEST(StartAllComponentsTest, NothingIsShownWhenNoInterstitialIsLoadedThen) {
    AdsGame game;  // the ad service takes 1.5 s to start
    game.Settings().SetInt("FirstLaunch", 1);
    game.Add<CarefulAdmobIniter>("Ads");
    game.Add<InterstitialAds>("Interstitial");
    game.Add<StartAllComponents>("Start");
    // 7.5 s, long past the start of the service, so an ad shown late would be caught as well.
    game.Step(30);
    EXPECT_FALSE(game.Network().ShownFullScreen().has_value());
}

}  // namespace
