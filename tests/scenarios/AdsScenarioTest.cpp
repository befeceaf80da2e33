// Plays the bundled demo headless with its ads, on the Android device: the banner over the top
// of every screen, the start-up interstitial of a returning player that takes every touch until
// its close button is pressed, the hidden ad status panel, and runs that repeat exactly.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsScenarioSupport.h"

namespace {

using namespace scenario;

// A first game: the loading screen with its banner, the doll selection, a doll started (which
// makes the next start a returning player's), the status panel opened by eleven presses.
constexpr const char* kFirstGame = R"script(
wait-seconds 3
screenshot $OUT/loading.png
wait-seconds 3.5
expect-scene GameDressUp
press DollCard1
wait-frames 2
expect-object "Doll1(Clone)" active
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
press HiddenPlace
expect-object AdmobTestPanel inactive
press HiddenPlace
wait-frames 2
expect-object AdmobTestPanel active
wait-seconds 1
screenshot $OUT/dressing.png
dump $OUT/dressing.json
quit
)script";

// The colour the interstitial shows at the bottom of the screen, where the game shows another.
const std::array<int, 3> kInterstitialColour{20, 51, 92};

TEST(AdsScenario, TheBannerStaysOnTopAndTheHiddenPanelShowsTheAdState) {
    TempFolder out;
    ASSERT_EQ(PlayOnAndroid(kFirstGame, out.Path(), out.Path() / "data"), 0)
        << ReadText(out.Path() / "run.log");
    // The banner's strip, 56 units of 3 pixels, over the top of both screens.
    for (const char* shot : {"loading.png", "dressing.png"}) {
        platform::DecodedImage image = ReadPng(out.Path() / shot);
        EXPECT_EQ(Pixel(image, 540, 160), (std::array<int, 3>{41, 46, 56})) << shot;
        EXPECT_NE(Pixel(image, 540, 172), (std::array<int, 3>{41, 46, 56})) << shot;
    }
    nlohmann::json dump = nlohmann::json::parse(ReadText(out.Path() / "dressing.json"));
    const nlohmann::json& ads = dump["adNetwork"];
    EXPECT_EQ(ads["initialization"], "initialised");
    std::vector<std::string> kinds;
    for (const nlohmann::json& h : ads["handles"]) {
        kinds.push_back(h["kind"]);
        EXPECT_EQ(h["state"], "loaded") << h.dump();
    }
    EXPECT_THAT(kinds, ::testing::UnorderedElementsAre("banner", "interstitial", "rewarded"));
    const std::string log = ReadText(out.Path() / "run.log");
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    // The panel's line, as the dump shows its text.
    EXPECT_NE(dump.dump().find("init:Finish(1), ad:<color=green>true</color>, ld:<color=green>"
                               "true</color>, rq, l, "),
              std::string::npos);
}

TEST(AdsScenario, AReturningPlayersInterstitialTakesEveryTouchUntilItIsClosed) {
    TempFolder out;
    const fs::path data = out.Path() / "data";
    ASSERT_EQ(PlayOnAndroid(kFirstGame, out.Path(), data), 0) << ReadText(out.Path() / "run.log");
    // The second start: the interstitial half a second into the dress-up screen; a person
    // closes it.
    const std::string second = R"script(
wait-seconds 6.75
expect-scene GameDressUp
screenshot $OUT/interstitial.png
tap 300 960
wait-frames 2
expect-object PanelDollSelection active
wait-seconds 5
tap 984 1824
wait-frames 2
expect-log AdMob Interstitial OnAdClosed
expect-log Preloading AdMob Interstitial
screenshot $OUT/closed.png
press DollCard1
wait-frames 2
expect-object PanelDollSelection inactive
quit
)script";
    ASSERT_EQ(PlayOnAndroid(second, out.Path(), data, {"--ad", "viewer=player"}), 0)
        << ReadText(out.Path() / "run.log");
    platform::DecodedImage shown = ReadPng(out.Path() / "interstitial.png");
    EXPECT_EQ(Pixel(shown, 540, 1900), kInterstitialColour) << "covered";
    platform::DecodedImage closed = ReadPng(out.Path() / "closed.png");
    EXPECT_NE(Pixel(closed, 540, 1900), kInterstitialColour);
}

TEST(AdsScenario, BackDuringAnInterstitialDoesNothingUntilItsCloseButtonIsUpAndThenClosesIt) {
    TempFolder out;
    const fs::path data = out.Path() / "data";
    ASSERT_EQ(PlayOnAndroid(kFirstGame, out.Path(), data), 0) << ReadText(out.Path() / "run.log");
    // The returning player's interstitial is up; back during its countdown, then after it.
    const std::string second = R"script(
wait-seconds 6.75
expect-scene GameDressUp
key Escape
wait-frames 2
expect-scene GameDressUp
screenshot $OUT/still-up.png
wait-seconds 5
key Escape
wait-frames 2
expect-log AdMob Interstitial OnAdClosed
screenshot $OUT/closed.png
press DollCard1
wait-frames 2
expect-object PanelDollSelection inactive
quit
)script";
    ASSERT_EQ(PlayOnAndroid(second, out.Path(), data, {"--ad", "viewer=player"}), 0)
        << ReadText(out.Path() / "run.log");
    platform::DecodedImage up = ReadPng(out.Path() / "still-up.png");
    EXPECT_EQ(Pixel(up, 540, 1900), kInterstitialColour) << "still covered";
    platform::DecodedImage closed = ReadPng(out.Path() / "closed.png");
    EXPECT_NE(Pixel(closed, 540, 1900), kInterstitialColour);
}

TEST(AdsScenario, TheSameScriptOnAnEmptyDataFolderRepeatsFrameForFrame) {
    TempFolder first;
    TempFolder second;
    ASSERT_EQ(PlayOnAndroid(kFirstGame, first.Path(), first.Path() / "data"), 0);
    ASSERT_EQ(PlayOnAndroid(kFirstGame, second.Path(), second.Path() / "data"), 0);
    for (const char* file : {"loading.png", "dressing.png", "dressing.json"}) {
        EXPECT_EQ(ReadText(first.Path() / file), ReadText(second.Path() / file)) << file;
    }
}

}  // namespace
