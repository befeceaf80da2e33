// Plays the bundled demo headless, as a player would: the loading bar, the doll selection,
// dressing from three tabs. Checks the scene through dumps and the pictures through captures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ScenarioSupport.h"
#include "app/ContentCheck.h"

namespace {

using namespace scenario;

// Shared opening of most scenarios. It ends with a newline, so further script lines can be
// appended directly, and it leaves the first doll on screen with the selection closed.
constexpr const char* kPickDoll = R"script(
wait-seconds 6.2
expect-scene GameDressUp
expect-object PanelDollSelection active
press DollCard1
wait-frames 2
expect-object PanelDollSelection inactive
expect-object "Doll1(Clone)" active
wait-seconds 1
)script";

TEST(DemoScenario, TheLoadingBarLeadsToTheDollSelectionAndADollStartsDressed) {
    TempFolder out;
    ASSERT_EQ(RunDemo(std::string(kPickDoll) + "dump $OUT/start.json\nquit\n", out.Path()), 0)
        << ReadText(out.Path() / "run.log");
    nlohmann::json dump = nlohmann::json::parse(ReadText(out.Path() / "start.json"));
    // The doll's own defaults give it a face and hair, and the common default a background.
    for (const char* worn : {"hair_01(Clone)", "brows_01(Clone)", "eyes 1(Clone)",
                             "smile_01(Clone)", "bg_01(Clone)"}) {
        EXPECT_NE(FindObject(dump["objects"], std::string("Doll1(Clone)/") + worn), nullptr)
            << worn;
    }
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("[error]"), std::string::npos)
        << ReadText(out.Path() / "run.log");
}

// The settings a run starts with and those the game writes, checked from a script: an item
// unlocked in an earlier session stays unlocked, a doll start and a tab press are remembered.
TEST(DemoScenario, ScriptsSetAndCheckTheSettingsTheGameReadsAndWrites) {
    TempFolder out;
    // These two lines run before the opening's first wait: the unlock is in place before the item
    // tab is opened, and FirstLaunch is seen absent before a doll start writes it.
    const std::string script =
        "set-setting Lock4index_group4 1\n"
        "expect-setting FirstLaunch absent\n" +
        std::string(kPickDoll) + R"script(
expect-setting FirstLaunch 1
press BtnItemGroup4
wait-seconds 1
expect-setting group_index 4
expect-object Lock4 inactive
set-setting Lock4index_group4 0
press BtnItemGroup0
wait-seconds 1
press BtnItemGroup4
wait-seconds 1
expect-object Lock4 active
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    // The file holds the last value of each setting, so the lock reads 0 from the script's second
    // set-setting, not the 1 it started with.
    const std::string saved = ReadText(out.Path() / "data" / "settings.json");
    EXPECT_NE(saved.find("\"Lock4index_group4\": 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"FirstLaunch\": 1"), std::string::npos) << saved;
}

// The cat costume's hood takes the Hair slot, so the doll's hair comes off and is remembered.
// Choosing another hair then takes the costume off: the new hair goes on and the remembered one
// stays off. (The remembered hair used to come back while the costume came off, and the new
// hair then took the slot without taking it off: two hairs showed, one of them for good.)
TEST(DemoScenario, ANewHairOverAHoodedCostumeShowsOnlyTheNewHair) {
    TempFolder out;
    // The drags move the tab strip: leftwards twice to bring BtnItemGroup13 within reach, then
    // back twice for BtnItemGroup0. Their y of 100 counts from the bottom, which is 1820 from the
    // top in a 1920 pixel capture.
    const std::string script = std::string(kPickDoll) + R"script(
expect-object "hair_01(Clone)" active
touch-drag 950 100 150 100 10
wait-seconds 1
touch-drag 950 100 150 100 10
wait-seconds 2
press BtnItemGroup13
wait-seconds 1
press BtnItem0
wait-frames 2
expect-object "costume_01(Clone)" active
expect-object "hair_01(Clone)" absent
touch-drag 150 100 950 100 10
wait-seconds 1
touch-drag 150 100 950 100 10
wait-seconds 2
press BtnItemGroup0
wait-seconds 1
press BtnItem1
wait-frames 2
expect-object "hair_02(Clone)" active
expect-object "costume_01(Clone)" absent
expect-object "hair_01(Clone)" absent
dump $OUT/dressed.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    nlohmann::json dump = nlohmann::json::parse(ReadText(out.Path() / "dressed.json"));
    const nlohmann::json* doll = FindObject(dump["objects"], "Doll1(Clone)");
    ASSERT_NE(doll, nullptr);
    int hairs = 0;
    for (const nlohmann::json& child : (*doll)["children"]) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Counting by
        // prefix also catches a second hair that the script's checks by full name don't list.
        hairs += child["name"].get<std::string>().rfind("hair_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(hairs, 1);
}

TEST(DemoScenario, DressingFromThreeTabsShowsOnTheDollAndOnTheButtons) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
press BtnItemGroup4
wait-seconds 1
screenshot $OUT/before.png
press BtnItem1
wait-frames 2
expect-object "dress_02(Clone)" active
dump $OUT/dress.json
press BtnItemGroup2
wait-seconds 1
press BtnItem2
wait-frames 2
expect-object "eyes 3(Clone)" active
expect-object "eyes 1(Clone)" absent
press BtnItemGroup0
wait-seconds 1
press BtnItem1
wait-frames 2
expect-object "hair_02(Clone)" active
expect-object "hair_01(Clone)" absent
press BtnItemGroup4
wait-seconds 1
screenshot $OUT/after.png
dump $OUT/dressed.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    // The worn background follows what the doll wears, in the tab that is shown.
    const std::string items = "Canvas/ScrollRectItems/Viewport/PanelItems/";
    nlohmann::json dress = nlohmann::json::parse(ReadText(out.Path() / "dress.json"));
    EXPECT_EQ(SpriteOf(dress, items + "BtnItem1"), "Sprites/UI/item_button_worn");
    EXPECT_EQ(SpriteOf(dress, items + "BtnItem0"), "Sprites/UI/item_button");
    EXPECT_EQ(SpriteOf(dress, items + "BtnItem2"), "Sprites/UI/item_button");

    // The long dress now covers the grass beside the doll's knees; the sky stayed as it was.
    platform::DecodedImage before = ReadPng(out.Path() / "before.png");
    platform::DecodedImage after = ReadPng(out.Path() / "after.png");
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    const int hemX = before.width * 36 / 100;
    const int hemY = before.height * 68 / 100;
    EXPECT_GT(Distance(MeanColour(before, hemX, hemY, 12), MeanColour(after, hemX, hemY, 12)),
              60.0);
    EXPECT_LT(Distance(MeanColour(before, 40, before.height / 3, 10),
                       MeanColour(after, 40, before.height / 3, 10)),
              3.0);
}

// Screen pixels of a world point while the camera shows the scene's own framing (the dresses'
// tab): 1080 x 1920 pixels over an orthographic size of 12.534 centred at y = -0.442.
constexpr double kPixelsPerUnit = 1920.0 / (2 * 12.534);
int ScreenY(double worldY) {
    return int(std::lround(960 + (worldY + 0.442) * kPixelsPerUnit));
}

TEST(DemoScenario, TappingAWornItemAsksBeforeTakingItOffAndTheMenuOpensItsLinks) {
    TempFolder out;
    // The more-games text the offline web serves to the selection's more-games button.
    const std::string fetched =
        "https://play.google.com/store/apps/developer?id=Tarnwick%20Games&hl=en";
    // The web answer is set before the opening's first wait, so that it is there whenever the game
    // asks for it during start-up.
    const std::string script = "web-answer https://tarnwick.example/more-games.txt \"" + fetched +
                               "\"\n" + std::string(kPickDoll) + R"script(
press BtnItemGroup4
wait-seconds 1
press BtnItem1
wait-frames 2
expect-object "dress_02(Clone)" active
# The middle of the dress.
tap 540 )script" + std::to_string(ScreenY(-2.105)) +
                               R"script(
wait-frames 2
expect-object PopupUnequipQ active
dump $OUT/question.json
press BtnUnequipYes
wait-frames 2
expect-object PopupUnequipQ inactive
expect-object "dress_02(Clone)" absent
# The hair: asked about, and left on.
tap 540 )script" + std::to_string(ScreenY(3.26)) +
                               R"script(
wait-frames 2
expect-object PopupUnequipQ active
press BtnUnequipNo
wait-frames 2
expect-object PopupUnequipQ inactive
expect-object "hair_01(Clone)" active
# Beside the doll there is only the background, which may never be left empty: no question.
tap 100 1200
wait-frames 2
expect-object PopupUnequipQ inactive
press BtnRate
expect-log Opening link https://play.google.com/store/apps/details?id=com.tarnwick.dressupstudio
platform android
press BtnRate
expect-log Opening link market://details?id=com.tarnwick.dressupstudio
press BtnMoreGames
expect-log Opening link market://search?q=pub:Tarnwick%20Games
platform desktop
press BtnPrivacy
expect-log Opening link https://tarnwick.example/privacy-policy.txt
press BtnReset
wait-frames 2
expect-object "Doll1(Clone)" absent
expect-object PanelDollSelection active
press BtnMoreGamesBanner
dump $OUT/links.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    nlohmann::json question = nlohmann::json::parse(ReadText(out.Path() / "question.json"));
    EXPECT_EQ(SpriteOf(question, "Canvas/PopupUnequipQ/ImgItem"),
              "Sprites/Items/Dresses/dress_02_icon");
    nlohmann::json links = nlohmann::json::parse(ReadText(out.Path() / "links.json"));
    // The whole array is compared, so a missing, extra or reordered link fails. The rate button
    // appears twice because the script switches the platform between its two presses.
    EXPECT_EQ(links["linksOpened"],
              nlohmann::json::array({
                  "https://play.google.com/store/apps/details?id=com.tarnwick.dressupstudio",
                  "market://details?id=com.tarnwick.dressupstudio",
                  "market://search?q=pub:Tarnwick%20Games",
                  "https://tarnwick.example/privacy-policy.txt",
                  fetched,
              }));
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("[error]"), std::string::npos)
        << ReadText(out.Path() / "run.log");
}

TEST(DemoScenario, ATouchThatAsksNothingLeavesTheOpenQuestionSoYesTakesOffWhatItShows) {
    TempFolder out;
    // The second doll; the hair is asked about, then the chest, where only the background (whose
    // slot may never be empty) takes touches, is touched while the question is up.
    const std::string script = R"script(
wait-seconds 6.2
press DollCard2
wait-seconds 1
expect-object "hair_03(Clone)" active
screenshot $OUT/before.png
tap 540 1400
wait-frames 2
expect-object PopupUnequipQ active
tap 540 560
wait-frames 2
expect-object PopupUnequipQ active
dump $OUT/question.json
press BtnUnequipYes
wait-frames 2
expect-object PopupUnequipQ inactive
expect-object "hair_03(Clone)" absent
expect-object "bg_01(Clone)" active
screenshot $OUT/after.png
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    nlohmann::json question = nlohmann::json::parse(ReadText(out.Path() / "question.json"));
    EXPECT_EQ(SpriteOf(question, "Canvas/PopupUnequipQ/ImgItem"), "Sprites/Items/Hair/hair_03_icon")
        << "the question still shows the hair";
    const platform::DecodedImage before = ReadPng(out.Path() / "before.png");
    const platform::DecodedImage after = ReadPng(out.Path() / "after.png");
    // The background beside the doll (right of the buttons at the left edge) is still drawn;
    // the hair above the forehead is gone.
    EXPECT_LT(Distance(MeanColour(before, 220, 1350, 8), MeanColour(after, 220, 1350, 8)), 3.0);
    EXPECT_GT(Distance(MeanColour(before, 540, 480, 8), MeanColour(after, 540, 480, 8)), 40.0);
}

TEST(DemoScenario, WithoutAnAnswerFromTheWebTheMoreGamesButtonOpensTheDesignersLink) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
press BtnReset
wait-frames 2
press BtnMoreGamesBanner
press BtnMoreGamesBanner
dump $OUT/links.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    nlohmann::json links = nlohmann::json::parse(ReadText(out.Path() / "links.json"));
    const std::string designers =
        "https://play.google.com/store/apps/developer?id=Tarnwick%20Games";
    EXPECT_EQ(links["linksOpened"], nlohmann::json::array({designers, designers}));
    EXPECT_EQ(CountLines(ReadText(out.Path() / "run.log"), "[error]"), 0)
        << ReadText(out.Path() / "run.log");
}

TEST(DemoContent, PassesTheCheckerCleanAndABrokenCopyFailsWithTheExactLine) {
    std::ostringstream clean;
    EXPECT_EQ(app::CheckContent(DEMO_CONTENT, clean), 0) << clean.str();

    // The damage is done to a copy, so the bundled content stays intact for the other tests.
    TempFolder copy;
    fs::copy(DEMO_CONTENT, copy.Path() / "content", fs::copy_options::recursive);
    fs::path scene = copy.Path() / "content" / "Scenes" / "GameDressUp.json";
    std::string text = ReadText(scene);
    const std::string good = "\"cameraTransitionDurationSec\": 0.6";
    // Without this stop, replace would be called with npos and throw instead of saying that the
    // scene's text has changed.
    ASSERT_NE(text.find(good), std::string::npos);
    text.replace(text.find(good), good.size(), "\"cameraTransitionDurationSec\": -1");
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;

    std::ostringstream broken;
    EXPECT_EQ(app::CheckContent(copy.Path() / "content", broken), 1);
    // The newline at the end of the expected text makes sure the message ends there.
    EXPECT_THAT(broken.str(),
                ::testing::HasSubstr("cameraTransitionDurationSec is -1 in GameDressUp on object "
                                     "Camera. It can't be < 0. You should set it to something >= 0 "
                                     "in the Inspector\n"));
}

}  // namespace
