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
wait-seconds 1
press BtnGroupsRight
wait-seconds 1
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
wait-seconds 1
press BtnGroupsRight
wait-seconds 1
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

}  // namespace
