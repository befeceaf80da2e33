/*
 * Checks the size, timing, single request and end of life of the game's top banner against a
 * simulated ad network. A test picks the network's behaviour, builds a game from it, adds the gate
 * component and the banner component, then steps frames by hand. The banner handle appears once
 * the gate has finished, and the ad shows after the load latency. Results are read from the
 * component's `bannerView`, from the network's own handles and shown banners, and from the static
 * `BannerAds::instance`.
 */
#include "ads/BannerAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/CarefulAdmobIniter.h"
#include "platform/services/AdNetwork.h"

namespace {

using game::BannerAds;
using game::CarefulAdmobIniter;
using game::testing::AdsGame;
using game::testing::TestBehaviour;
using platform::AdKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

TEST(BannerAdsTest, TheBannerIsAsWideAsTheSafeAreaInUnitsCutTowardZero) {
    struct Case {
        float safeWidth;  // 0: the platform reports no safe area
        float scale;
        int units;
    };
    // The width is the safe width divided by the scale, with the fraction dropped: 1000 / 3 =
    // 333.3 gives 333 and 1080 / 2.625 = 411.4 gives 411. A row without a safe area gets the same
    // 360 as one that is 1080 wide.
    const Case cases[] = {{1000, 3.0f, 333},
                          {1080, 3.0f, 360},
                          {0, 3.0f, 360},
                          {1080, 2.625f, 411},
                          {999, 1.0f, 999},
                          // A scale no phone has: the width still fits an int, as wide as a
                          // banner can be.
                          {1080, 1e-45f, BannerAds::kWidestBannerUnits},
                          {1080, 0.0f, BannerAds::kWidestBannerUnits}};
    for (const Case& c : cases) {
        auto behaviour = TestBehaviour();
        behaviour.deviceScale = c.scale;
        behaviour.initializeDelay = 0.0;
        AdsGame game(behaviour);
        // Set before the banner component exists, because the width is read when the banner is
        // made. The left offset of 40 must not enter the result: the first row counts 1000, not
        // 1040.
        game.World().GetScreen().safeArea = {40.0f, 0.0f, c.safeWidth, 1800.0f};
        game.Add<CarefulAdmobIniter>("Ads");
        BannerAds& banner = game.Add<BannerAds>("Banner");
        game.Step(3);  // first frame, wait one, read Finish
        ASSERT_TRUE(banner.bannerView) << c.safeWidth;
        EXPECT_EQ(banner.bannerView->Size().width, c.units) << c.safeWidth;
        EXPECT_EQ(banner.bannerView->Position(), platform::AdPosition::Top);
        EXPECT_EQ(banner.bannerView->AdUnitId(), BannerAds::ADMOB_BANNER_ID_ANDROID);
    }
}

TEST(BannerAdsTest, NoBannerUntilTheGateFinishesThenOneRequestWithTheFamilyExtrasInOrder) {
    AdsGame game;  // the gate finishes in frame 7
    game.Add<CarefulAdmobIniter>("Ads");
    BannerAds& banner = game.Add<BannerAds>("Banner");
    // The 1.5 s of initialization are six frames, counted from frame 1, so frame 6 is the last one
    // without a banner.
    game.Step(6);
    EXPECT_FALSE(banner.bannerView);
    game.Step();  // delivered at the frame's start, read by the task in the same frame
    ASSERT_TRUE(banner.bannerView);
    auto handles = game.Network().Describe().handles;
    ASSERT_EQ(handles.size(), 1u);
    ASSERT_TRUE(handles[0].request.has_value());
    EXPECT_THAT(handles[0].request->extras,
                ElementsAre(Pair("max_ad_content_rating", "G"), Pair("npa", "1")));
    EXPECT_EQ(handles[0].request->childDirected, true);
    game.Step(2);  // loaded 0.5 s later
    EXPECT_EQ(game.Network().ShownBanners().size(), 1u) << "a new banner shows by itself";
}

TEST(BannerAdsTest, HideThenShowKeepsTheSameBannerAndMakesNoNewRequest) {
    auto behaviour = TestBehaviour();
    behaviour.initializeDelay = 0.0;
    AdsGame game(behaviour);
    game.Add<CarefulAdmobIniter>("Ads");
    BannerAds& banner = game.Add<BannerAds>("Banner");
    // Three frames bring the banner and two more its 0.5 s load, which leaves one to spare.
    game.Step(6);
    ASSERT_EQ(game.Network().ShownBanners().size(), 1u);
    const int handle = banner.bannerView->Id();
    BannerAds::Hide(game.World());
    // No step lies between the call and this check: hiding works at once.
    EXPECT_THAT(game.Network().ShownBanners(), IsEmpty());
    game.Step();
    BannerAds::Show(game.World());
    game.Step();
    ASSERT_EQ(game.Network().ShownBanners().size(), 1u);
    EXPECT_EQ(game.Network().ShownBanners()[0].handle, handle);
    EXPECT_EQ(banner.bannerView->Id(), handle);
    EXPECT_EQ(game.HandlesOf(AdKind::Banner), 1u);
}

TEST(BannerAdsTest, ShowAndHideBeforeTheBannerOrWithoutTheComponentDoNothing) {
    AdsGame game;
    BannerAds::Show(game.World());
    BannerAds::Hide(game.World());
    BannerAds& banner = game.Add<BannerAds>("Banner");
    BannerAds::Hide(game.World());
    game.Step(3);
    EXPECT_FALSE(banner.bannerView) << "no gate, no banner";
    EXPECT_EQ(game.HandlesOf(AdKind::Banner), 0u);
}

TEST(BannerAdsTest, ASecondBannerAdsDestroysItsOwnObjectAndTheFirstBannerStays) {
    auto behaviour = TestBehaviour();
    behaviour.initializeDelay = 0.0;
    AdsGame game(behaviour);
    game.Add<CarefulAdmobIniter>("Ads");
    BannerAds& first = game.Add<BannerAds>("Banner");
    game.Step(6);
    ASSERT_TRUE(first.bannerView);
    game.Add<BannerAds>("Banner again");
    // Long enough for the newcomer to load a banner of its own, so a second handle would have
    // shown up by now.
    game.Step(6);
    EXPECT_EQ(game.World().Find("Banner again"), nullptr);
    EXPECT_EQ(BannerAds::instance.Get(), &first);
    EXPECT_EQ(game.HandlesOf(AdKind::Banner), 1u);
    EXPECT_EQ(game.Network().ShownBanners().size(), 1u);
}

TEST(BannerAdsTest, TeardownDestroysTheBanner) {
    auto behaviour = TestBehaviour();
    behaviour.initializeDelay = 0.0;
    AdsGame game(behaviour);
    game.Add<CarefulAdmobIniter>("Ads");
    BannerAds& banner = game.Add<BannerAds>("Banner");
    game.Step(6);
    ASSERT_EQ(game.Network().ShownBanners().size(), 1u);
    game.World().Destroy(banner.GetGameObject());
    // The object's destruction has to reach the network and clear the static instance by the end
    // of this frame.
    game.Step();
    EXPECT_THAT(game.Network().ShownBanners(), IsEmpty());
    EXPECT_FALSE(BannerAds::instance);
}

}  // namespace
