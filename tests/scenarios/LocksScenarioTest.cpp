// Plays the unlock of a locked item in the bundled demo, headless on the Android device with
// the simulated ad network: the lock overlay, the unlock dialog, the reward wait, the rewarded
// video (watched, missing, or closed early) and the overlay gone two seconds after the unlock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AdsScenarioSupport.h"

namespace {

using namespace scenario;

const std::string kItems = "Canvas/ScrollRectItems/Viewport/PanelItems/";

// To the skirts' tab, whose last item (under Lock3) is locked.
constexpr const char* kToTheSkirts = R"script(
wait-seconds 6.5
press DollCard1
wait-frames 2
press BtnGroupsRight
wait-seconds 1.5
press BtnItemGroup6
wait-seconds 1
expect-object Lock3 active
press Lock3
wait-frames 2
expect-object DialogUnlock active
press BtnWatchVideo
)script";

TEST(LocksScenario, AWatchedVideoUnlocksTheItemForGood) {
    TempFolder out;
    const fs::path data = out.Path() / "data";
    const std::string script = std::string(kToTheSkirts) + R"script(
wait-seconds 0.9
dump $OUT/waiting.json
wait-seconds 0.2
expect-log Opening now
dump $OUT/video.json
wait-seconds 5
expect-log Player must earn the reward
dump $OUT/unlocking.json
wait-seconds 2
expect-object Lock3 inactive
press BtnItem3
wait-frames 2
expect-object "skirt_04(Clone)" active
press BtnItemGroup7
wait-seconds 1
expect-object Lock3 active
press Lock3
wait-frames 2
expect-object DialogUnlock active
quit
)script";
    ASSERT_EQ(PlayOnAndroid(script, out.Path(), data), 0) << ReadText(out.Path() / "run.log");

    nlohmann::json waiting = nlohmann::json::parse(ReadText(out.Path() / "waiting.json"));
    EXPECT_EQ(FieldOf(waiting, "Canvas/DialogUnlock/BtnWatchVideo", "Button", "interactable"),
              false);
    EXPECT_EQ(waiting["adNetwork"]["showing"], nullptr);
    nlohmann::json video = nlohmann::json::parse(ReadText(out.Path() / "video.json"));
    ASSERT_TRUE(video["adNetwork"]["showing"].is_object());
    EXPECT_EQ(video["adNetwork"]["showing"]["kind"], "rewarded");
    EXPECT_FALSE(FindObject(video["objects"], "Canvas/DialogUnlock")->at("activeSelf"));
    // The reward came: the overlay plays its exit and takes no press until it goes.
    nlohmann::json unlocking = nlohmann::json::parse(ReadText(out.Path() / "unlocking.json"));
    EXPECT_TRUE(FindObject(unlocking["objects"], kItems + "BtnItem3/Lock3")->at("activeSelf"));
    EXPECT_EQ(FieldOf(unlocking, kItems + "BtnItem3/Lock3", "Button", "interactable"), false);

    // The next run on the same data folder finds the skirt unlocked (after the start-up
    // interstitial that a returning player gets, which takes every touch while it is up).
    const std::string again = R"script(
wait-seconds 12.5
press DollCard1
wait-frames 2
press BtnGroupsRight
wait-seconds 1.5
press BtnItemGroup6
wait-seconds 1
expect-object Lock3 inactive
quit
)script";
    ASSERT_EQ(PlayOnAndroid(again, out.Path(), data), 0) << ReadText(out.Path() / "run.log");
}

TEST(LocksScenario, WithoutAVideoTheItemIsUnlockedAfterTenSeconds) {
    TempFolder out;
    const std::string script = "ad fill no\n" + std::string(kToTheSkirts) + R"script(
wait-seconds 9.9
expect-object DialogUnlock active
wait-seconds 0.2
expect-object DialogUnlock inactive
dump $OUT/unlocked.json
wait-seconds 2.1
expect-object Lock3 inactive
quit
)script";
    ASSERT_EQ(PlayOnAndroid(script, out.Path(), out.Path() / "data"), 0)
        << ReadText(out.Path() / "run.log");
    nlohmann::json unlocked = nlohmann::json::parse(ReadText(out.Path() / "unlocked.json"));
    EXPECT_EQ(FieldOf(unlocked, "Canvas/DialogUnlock/BtnWatchVideo", "Button", "interactable"),
              true);
    EXPECT_EQ(FieldOf(unlocked, "Canvas/DialogUnlock/BtnNoThanks", "Button", "interactable"), true);
}

TEST(LocksScenario, AVideoClosedEarlyLeavesTheItemLocked) {
    TempFolder out;
    const std::string script = "ad viewer close-early\n" + std::string(kToTheSkirts) + R"script(
wait-seconds 1.1
expect-log Opening now
wait-seconds 3
expect-log Closed
expect-object Lock3 active
press Lock3
wait-frames 2
expect-object DialogUnlock active
quit
)script";
    ASSERT_EQ(PlayOnAndroid(script, out.Path(), out.Path() / "data"), 0)
        << ReadText(out.Path() / "run.log");
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("Player must earn the reward"),
              std::string::npos);
}

TEST(LocksScenario, LoadsThatFailInsideTheLoadCallAreRetriedUntilAVideoIsOffered) {
    TempFolder out;
    // Without fill, and a network that reports the failure at once; fill comes back on the
    // skirts' tab, and the next retry has a video ready for the unlock.
    const std::string script = R"script(
ad load-latency 0
ad fill no
wait-seconds 6.5
press DollCard1
wait-frames 2
press BtnGroupsRight
wait-seconds 1.5
press BtnItemGroup6
wait-seconds 1
ad fill yes
wait-seconds 3.5
expect-log Loaded
press Lock3
wait-frames 2
expect-object DialogUnlock active
press BtnWatchVideo
wait-seconds 1.1
expect-log Opening now
dump $OUT/video.json
quit
)script";
    ASSERT_EQ(PlayOnAndroid(script, out.Path(), out.Path() / "data"), 0)
        << ReadText(out.Path() / "run.log");
    EXPECT_GE(CountLines(ReadText(out.Path() / "run.log"), "Failed to load: 'No fill.'"), 2);
    nlohmann::json video = nlohmann::json::parse(ReadText(out.Path() / "video.json"));
    ASSERT_TRUE(video["adNetwork"]["showing"].is_object());
    EXPECT_EQ(video["adNetwork"]["showing"]["kind"], "rewarded");
}

TEST(LocksScenario, AResetDuringTheRewardWaitEndsItWithNothingUnlockedAndNoVideoLater) {
    TempFolder out;
    // Back to the doll selection while the dialog waits for the video; the interstitial that a
    // reset may bring is watched to its end. The dialog takes every touch while it is up, so a
    // press on the reset button reaches its dim instead; the game's own reset still can come.
    const std::string script = std::string(kToTheSkirts) + R"script(
wait-frames 2
press BtnReset
expect-object PanelDollSelection inactive
send-message Camera OnBtnResetPressed
wait-frames 2
expect-object PanelDollSelection active
expect-object DialogUnlock inactive
wait-seconds 12
expect-object DialogUnlock inactive
expect-setting Lock3index_group6 absent
dump $OUT/selection.json
screenshot $OUT/selection.png
quit
)script";
    ASSERT_EQ(PlayOnAndroid(script, out.Path(), out.Path() / "data"), 0)
        << ReadText(out.Path() / "run.log");
    const std::string log = ReadText(out.Path() / "run.log");
    EXPECT_THAT(log, ::testing::HasSubstr("\"BtnReset\" is covered at (90, 1640) by \"Dim\""));
    EXPECT_EQ(log.find("Opening now"), std::string::npos) << log;
    nlohmann::json selection = nlohmann::json::parse(ReadText(out.Path() / "selection.json"));
    EXPECT_EQ(selection["adNetwork"]["showing"], nullptr);
    EXPECT_TRUE(FindObject(selection["objects"], "Canvas/PanelDollSelection")->at("activeSelf"));
    // Nothing is drawn over the selection: neither the dimmed dialog nor a video.
    const platform::DecodedImage picture = ReadPng(out.Path() / "selection.png");
    EXPECT_NE(Pixel(picture, 540, 1900), (std::array<int, 3>{61, 26, 87}));
}

}  // namespace
