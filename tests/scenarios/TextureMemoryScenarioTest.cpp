// Plays the demo headless for what the texture memory, the colour picker and the diagnostics
// bring to the player: the loading screen's turning flower and dynamically loaded background,
// background pictures that come and go, the colour picker on the item put on last, the look
// card (a render-to-texture thumbnail of the dressed doll) and the frame-rate overlay.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScenarioSupport.h"

namespace {

using namespace scenario;

constexpr const char* kStartDressing = R"script(
press DollCard1
wait-seconds 1
)script";

// The loading camera shows 100 pixels a unit around the screen's centre.
constexpr int kFlowerX = 540 - 160;
constexpr int kFlowerY = 960 + 500;

TEST(TextureMemoryScenario, LoadingTurnsAFlowerAndBackgroundsLeaveMemoryWhenTheyGo) {
    TempFolder out;
    const std::string script = std::string(R"script(
wait-seconds 1
screenshot $OUT/loading_a.png
wait-seconds 0.25
screenshot $OUT/loading_b.png
wait-seconds 5
expect-scene GameDressUp
wait-seconds 1
expect-log Released
dump $OUT/dressing.json
)script") + kStartDressing +
                               R"script(
screenshot $OUT/bg_01.png
drag 950 100 100 100 10
wait-seconds 1
drag 950 100 100 100 10
wait-seconds 1
press BtnItemGroup14
wait-seconds 1
press BtnItem1
wait-frames 2
expect-object "bg_02(Clone)" active
expect-object "bg_01(Clone)" absent
wait-seconds 1
screenshot $OUT/bg_02.png
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const std::string log = ReadText(out.Path() / "run.log");

    // The flower turned between the two pictures; the background around it did not move.
    platform::DecodedImage a = ReadPng(out.Path() / "loading_a.png");
    platform::DecodedImage b = ReadPng(out.Path() / "loading_b.png");
    EXPECT_GT(Distance(MeanColour(a, kFlowerX + 25, kFlowerY, 6),
                       MeanColour(b, kFlowerX + 25, kFlowerY, 6)),
              40.0);
    EXPECT_LT(Distance(MeanColour(a, 540, 1800, 10), MeanColour(b, 540, 1800, 10)), 2.0);

    // The loading background was loaded by path, and released once the screen had gone; the
    // first unloader stays for the run, the dressing screen's own serves beside it.
    EXPECT_THAT(log, ::testing::HasSubstr("path of load content/Resources/Sprites/UI/"
                                          "loading_background.png"));
    const nlohmann::json dressing = nlohmann::json::parse(ReadText(out.Path() / "dressing.json"));
    int unloaders = 0;
    for (const nlohmann::json& root : dressing["objects"]) {
        unloaders += root["name"] == "DynamicUnloader";
    }
    EXPECT_EQ(unloaders, 2);
    EXPECT_EQ(FindObject(dressing["objects"], "Background"), nullptr);

    // Taking the first background off released its picture; the new one shows.
    EXPECT_THAT(log, ::testing::HasSubstr("shows the sprite \"bg_02\""));
    EXPECT_GE(CountLines(log, "Released 2 assets that nothing uses"), 1) << log;
    platform::DecodedImage first = ReadPng(out.Path() / "bg_01.png");
    platform::DecodedImage second = ReadPng(out.Path() / "bg_02.png");
    EXPECT_GT(Distance(MeanColour(first, 1040, 700, 10), MeanColour(second, 1040, 700, 10)), 30.0);
}

TEST(TextureMemoryScenario, TheColourPickerTheLookCardAndTheFrameRateOverlay) {
    TempFolder out;
    const std::string script = std::string(R"script(
wait-seconds 6.2
expect-scene GameDressUp
)script") + kStartDressing +
                               R"script(
press BtnItemGroup4
wait-seconds 1
press BtnItem1
wait-frames 2
expect-object "dress_02(Clone)" active
dump $OUT/dressed.json
screenshot $OUT/untinted.png
press BtnColour
wait-frames 2
expect-object PanelColour active
drag 540 490 430 490 6
wait-frames 3
press BtnOk
wait-frames 2
expect-object PanelColour inactive
screenshot $OUT/tinted.png
press BtnLook
wait-frames 2
press BtnLook
wait-frames 2
expect-object "LookCard(Clone)" active
screenshot $OUT/look.png
dump $OUT/look.json
key F3
wait-seconds 0.5
screenshot $OUT/fps.png
dump $OUT/fps.json
key F3
wait-frames 2
dump $OUT/no_fps.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    // The red factor went to 0.5 on the dress, and only there.
    const nlohmann::json look = nlohmann::json::parse(ReadText(out.Path() / "look.json"));
    const nlohmann::json* dress = FindAnywhere(look["objects"], "dress_02(Clone)");
    ASSERT_NE(dress, nullptr);
    const nlohmann::json* renderer = ComponentOf(*dress, "SpriteRenderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->at("fields").at("material").at("value").at("color"),
              nlohmann::json::parse("[0.5, 1.0, 1.0, 1.0]"));
    const nlohmann::json* hair = FindAnywhere(look["objects"], "hair_01(Clone)");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(ComponentOf(*hair, "SpriteRenderer")->at("fields").at("material").at("value"),
              nlohmann::json::parse(R"({"color": [1.0, 1.0, 1.0, 1.0]})"));

    // On screen the dress's red halved and its green and blue stayed.
    const nlohmann::json dressed = nlohmann::json::parse(ReadText(out.Path() / "dressed.json"));
    const nlohmann::json& at = FindAnywhere(dressed["objects"], "dress_02(Clone)")->at("position");
    // The dressing camera: centre y -1.9, 10.5 units above and below, on a 1920-pixel screen.
    const double pixelsPerUnit = 960.0 / 10.5;
    const int x = int(540 + at[0].get<double>() * pixelsPerUnit);
    const int y = int(960 - (at[1].get<double>() + 1.9) * pixelsPerUnit) - 150;
    const Rgb before = MeanColour(ReadPng(out.Path() / "untinted.png"), x, y, 4);
    const Rgb after = MeanColour(ReadPng(out.Path() / "tinted.png"), x, y, 4);
    EXPECT_NEAR(after[0], before[0] * 0.5, 2.0);
    EXPECT_NEAR(after[1], before[1], 1.0);
    EXPECT_NEAR(after[2], before[2], 1.0);

    // One look card (the second press replaced the first), showing the doll on its background.
    int cards = 0;
    const nlohmann::json* holder = FindObject(look["objects"], "Canvas/TopBar/LookCards");
    ASSERT_NE(holder, nullptr);
    for (const nlohmann::json& child : holder->at("children")) {
        cards += child["name"] == "LookCard(Clone)";
    }
    EXPECT_EQ(cards, 1);
    platform::DecodedImage card = ReadPng(out.Path() / "look.png");
    // The card's pivot is its top-left corner, in screen pixels from the bottom-left; the doll
    // stands in the middle of the 224 x 392 card.
    const nlohmann::json& corner = FindAnywhere(look["objects"], "LookCard(Clone)")->at("position");
    const int left = int(corner[0].get<double>());
    const int top = card.height - int(corner[1].get<double>());
    const Rgb cardSky = MeanColour(card, left + 40, top + 40, 4);
    const Rgb cardDoll = MeanColour(card, left + 112, top + 196, 3);
    EXPECT_GT(Distance(cardSky, cardDoll), 40.0);

    // F3 shows the frame rate in white along the bottom of the screen, and hides it again.
    auto fpsEnabled = [&](const char* file) {
        const nlohmann::json dump = nlohmann::json::parse(ReadText(out.Path() / file));
        const nlohmann::json* diagnostics = FindObject(dump["objects"], "Diagnostics");
        return diagnostics != nullptr && ComponentOf(*diagnostics, "FpsDisplay")->at("enabled");
    };
    EXPECT_TRUE(fpsEnabled("fps.json"));
    EXPECT_FALSE(fpsEnabled("no_fps.json"));
    platform::DecodedImage fps = ReadPng(out.Path() / "fps.png");
    EXPECT_GT(CountWhite(fps, 0, 1728, 500, 1920), CountWhite(card, 0, 1728, 500, 1920) + 3000);
}

}  // namespace
