// Plays the demo's controls headless as a newcomer meets them: buttons that show a press and a
// wait, dialogs that dim the game and take every touch, strips that follow the finger, the
// loading screen's small redraws and the frame-rate overlay. Checks pictures and dumps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ScenarioSupport.h"

namespace {

using namespace scenario;

constexpr const char* kPickDoll = R"script(
wait-seconds 6.2
expect-scene GameDressUp
press DollCard1
wait-seconds 1.5
)script";

// To the skirts' tab, whose last item (under Lock3) is locked, and its unlock dialog.
constexpr const char* kToTheSkirts = R"script(
press BtnGroupsRight
wait-seconds 1.5
press BtnItemGroup6
wait-seconds 1
)script";
constexpr const char* kOpenTheUnlockDialog = R"script(
press Lock3
wait-frames 2
expect-object DialogUnlock active
)script";

// The reset button at the top bar's left end, and the watch-video tick of the unlock dialog,
// in screen pixels from the bottom-left corner.
constexpr int kResetX = 90;
constexpr int kResetY = 1640;
constexpr int kTickX = 540 - 120;
constexpr int kTickY = 960 + 200 - 110;
// Rows from the top, as the pictures count them.
int Row(int screenY) {
    return 1920 - screenY;
}

// The pressed colour every button of the demo is tinted with, and the disabled one.
const nlohmann::json kPressedTint = nlohmann::json::parse("[0.68, 0.66, 0.72, 1.0]");
const nlohmann::json kDisabledTint = nlohmann::json::parse("[0.55, 0.55, 0.55, 0.55]");
const nlohmann::json kNoTint = nlohmann::json::parse("[1.0, 1.0, 1.0, 1.0]");

enum State { kNormal = 0, kHighlighted = 1, kPressed = 2, kDisabled = 3 };

TEST(ControlsScenario, AButtonShowsThePressAFingerHoldsAndLetsGoWhenTheFingerLeavesIt) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
screenshot $OUT/normal.png
touch-down 90 1640
wait-frames 1
screenshot $OUT/pressed.png
dump $OUT/pressed.json
touch-up 540 1000
wait-frames 2
screenshot $OUT/released.png
dump $OUT/released.json
expect-object PanelDollSelection inactive
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const std::string reset = "Canvas/TopBar/BtnReset";
    const nlohmann::json pressed = nlohmann::json::parse(ReadText(out.Path() / "pressed.json"));
    EXPECT_EQ(FieldOf(pressed, reset, "Button", "shownState"), kPressed);
    EXPECT_EQ(FieldOf(pressed, reset, "Image", "stateTint"), kPressedTint);
    // Released elsewhere: no click (the doll stays), and the button looks as before.
    const nlohmann::json released = nlohmann::json::parse(ReadText(out.Path() / "released.json"));
    EXPECT_EQ(FieldOf(released, reset, "Button", "shownState"), kNormal);
    EXPECT_EQ(FieldOf(released, reset, "Image", "stateTint"), kNoTint);

    const platform::DecodedImage normal = ReadPng(out.Path() / "normal.png");
    const platform::DecodedImage down = ReadPng(out.Path() / "pressed.png");
    const platform::DecodedImage up = ReadPng(out.Path() / "released.png");
    const Rgb before = MeanColour(normal, kResetX, Row(kResetY), 30);
    const Rgb held = MeanColour(down, kResetX, Row(kResetY), 30);
    EXPECT_LT(held[0] + held[1] + held[2], 0.85 * (before[0] + before[1] + before[2]));
    EXPECT_LT(Distance(MeanColour(up, kResetX, Row(kResetY), 30), before), 0.5);
    // Only the button changed: its neighbour, the rate button, stayed as it was.
    EXPECT_LT(Distance(MeanColour(down, kResetX + 150, Row(kResetY), 30),
                       MeanColour(normal, kResetX + 150, Row(kResetY), 30)),
              0.5);
}

TEST(ControlsScenario, TheWatchVideoTickIsGreyedWhileTheVideoLoads) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + kToTheSkirts + kOpenTheUnlockDialog +
                               R"script(
screenshot $OUT/offer.png
dump $OUT/offer.json
press BtnWatchVideo
wait-seconds 0.5
screenshot $OUT/waiting.png
dump $OUT/waiting.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const std::string tick = "Canvas/DialogUnlock/BtnWatchVideo";
    const nlohmann::json offer = nlohmann::json::parse(ReadText(out.Path() / "offer.json"));
    EXPECT_EQ(FieldOf(offer, tick, "Button", "shownState"), kNormal);
    const nlohmann::json waiting = nlohmann::json::parse(ReadText(out.Path() / "waiting.json"));
    EXPECT_EQ(FieldOf(waiting, tick, "Button", "interactable"), false);
    EXPECT_EQ(FieldOf(waiting, tick, "Button", "shownState"), kDisabled);
    EXPECT_EQ(FieldOf(waiting, tick, "Image", "stateTint"), kDisabledTint);
    // The tick's green fades toward the panel behind it.
    const Rgb shown = MeanColour(ReadPng(out.Path() / "offer.png"), kTickX, Row(kTickY), 25);
    const Rgb greyed = MeanColour(ReadPng(out.Path() / "waiting.png"), kTickX, Row(kTickY), 25);
    EXPECT_GT(Distance(shown, greyed), 40.0);
}

TEST(ControlsScenario, DialogsDimTheGameAndTakeEveryTouchWhileTheyAreUp) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
# The worn dress: the take-off question.
press BtnItemGroup4
wait-seconds 1
press BtnItem1
wait-frames 2
tap 540 941
wait-frames 2
expect-object PopupUnequipQ active
press BtnItemGroup0
expect-object PopupUnequipQ active
expect-setting group_index 4
press BtnUnequipNo
wait-frames 2
expect-object PopupUnequipQ inactive
expect-object "dress_02(Clone)" active
press BtnItemGroup0
wait-seconds 1
)script" + kToTheSkirts + R"script(
screenshot $OUT/game.png
)script" + kOpenTheUnlockDialog +
                               R"script(
screenshot $OUT/dialog.png
press BtnItemGroup7
press BtnReset
expect-setting group_index 6
expect-object DialogUnlock active
expect-object PanelDollSelection inactive
press BtnNoThanks
wait-frames 2
expect-object DialogUnlock inactive
press BtnColour
wait-frames 2
expect-object PanelColour active
screenshot $OUT/colour.png
press BtnReset
expect-object PanelColour active
expect-object PanelDollSelection inactive
press BtnOk
wait-frames 2
expect-object PanelColour inactive
screenshot $OUT/after.png
# The saved picture's status popup.
press BtnSave
wait-captures
wait-frames 1
expect-object PopupScreenshot active
press BtnMusic
expect-object PopupScreenshot active
press BtnCloseScreenshot
wait-frames 2
expect-object PopupScreenshot inactive
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const std::string log = ReadText(out.Path() / "run.log");
    EXPECT_THAT(log, ::testing::HasSubstr("\"BtnItemGroup0\" is covered at"));
    EXPECT_THAT(log, ::testing::HasSubstr("\"BtnItemGroup7\" is covered at"));
    EXPECT_THAT(log, ::testing::HasSubstr("\"BtnMusic\" is covered at"));
    EXPECT_EQ(CountLines(log, "which gets the press"), 5) << log;
    EXPECT_EQ(CountLines(log, "by \"Dim\", which gets the press"), 5) << log;

    // Far from the dialog (the tab strip, the sky), the game is darker while it is up, the
    // colour panel dims it a little only, and all comes back once the dialogs are gone.
    const platform::DecodedImage game = ReadPng(out.Path() / "game.png");
    const platform::DecodedImage dialog = ReadPng(out.Path() / "dialog.png");
    const platform::DecodedImage colour = ReadPng(out.Path() / "colour.png");
    const platform::DecodedImage after = ReadPng(out.Path() / "after.png");
    for (const auto& [x, y] : {std::pair{540, Row(100)}, std::pair{100, 700}}) {
        const Rgb open = MeanColour(game, x, y, 10);
        const Rgb dimmed = MeanColour(dialog, x, y, 10);
        const Rgb lightly = MeanColour(colour, x, y, 10);
        for (int c = 0; c < 3; ++c) {
            EXPECT_LT(dimmed[c], open[c] * 0.7) << x << "," << y;
            EXPECT_LT(lightly[c], open[c] * 0.95) << x << "," << y;
            EXPECT_GT(lightly[c], open[c] * 0.8) << x << "," << y;
        }
        EXPECT_LT(Distance(MeanColour(after, x, y, 10), open), 1.0) << x << "," << y;
    }
}

// Pixels of the rectangle [x0, x1) x [y0, y1) (y from the top) whose channels all lie within
// [low, high].
int CountBetween(const platform::DecodedImage& image, int x0, int y0, int x1, int y1, int low,
                 int high) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::array<int, 3> p = Pixel(image, x, y);
            n += p[0] >= low && p[0] <= high && p[1] >= low && p[1] <= high && p[2] >= low &&
                 p[2] <= high;
        }
    }
    return n;
}

TEST(ControlsScenario, TheFrameRateReadsOverLightAndDarkAndStaysOnTheScreen) {
    TempFolder out;
    // Over the light tab strip, then over the dimmed game behind a dialog.
    const std::string script = std::string(kPickDoll) + R"script(
screenshot $OUT/plain.png
key F3
wait-seconds 0.5
screenshot $OUT/light.png
press BtnColour
wait-frames 2
press BtnOk
wait-frames 2
)script" + kToTheSkirts + kOpenTheUnlockDialog +
                               R"script(
screenshot $OUT/dark.png
key F3
wait-frames 2
screenshot $OUT/dark_plain.png
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    // The strip along the bottom tenth of the screen, where the rate is written.
    const int top = 1728;
    for (const auto& [file, without] :
         {std::pair{"light.png", "plain.png"}, std::pair{"dark.png", "dark_plain.png"}}) {
        SCOPED_TRACE(file);
        const platform::DecodedImage shot = ReadPng(out.Path() / file);
        const platform::DecodedImage plain = ReadPng(out.Path() / without);
        // White letters with a dark rim around them, far more of both than the screen has
        // there without the overlay.
        EXPECT_GT(CountBetween(shot, 0, top, 1080, 1920, 250, 255),
                  CountBetween(plain, 0, top, 1080, 1920, 250, 255) + 3000);
        EXPECT_GT(CountBetween(shot, 0, top, 1080, 1920, 0, 60),
                  CountBetween(plain, 0, top, 1080, 1920, 0, 60) + 3000);
        // Letters and rim stay inside the screen: none at its left and bottom edges.
        for (int y = top; y < 1920; ++y) {
            EXPECT_EQ(Pixel(shot, 0, y), Pixel(plain, 0, y)) << "left edge, row " << y;
            EXPECT_EQ(Pixel(shot, 1, y), Pixel(plain, 1, y)) << "left edge, row " << y;
        }
        for (int x = 0; x < 1080; x += 3) {
            EXPECT_EQ(Pixel(shot, x, 1919), Pixel(plain, x, 1919)) << "bottom edge, column " << x;
        }
    }
}

// Where the tab strip's content stands, in screen pixels from the left.
double StripAt(const nlohmann::json& dump) {
    const nlohmann::json* content = FindAnywhere(dump["objects"], "PanelItemGroups");
    return content != nullptr ? content->at("position")[0].get<double>() : 1e9;
}

TEST(ControlsScenario, StripsFollowTheFingerGlideOnAfterAFlickAndTheArrowsTurnAPage) {
    TempFolder out;
    // A drag that starts on the third tab, then the arrows once the strip has come to rest.
    const std::string script = std::string(kPickDoll) + R"script(
dump $OUT/start.json
touch-drag 550 100 350 100 20
dump $OUT/released.json
wait-seconds 0.5
dump $OUT/gliding.json
wait-seconds 3
dump $OUT/rest.json
press BtnGroupsRight
wait-seconds 3
dump $OUT/forward.json
press BtnGroupsLeft
wait-seconds 3
dump $OUT/back.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    auto read = [&](const char* file) {
        return nlohmann::json::parse(ReadText(out.Path() / file));
    };
    const nlohmann::json start = read("start.json");
    const nlohmann::json released = read("released.json");
    // The content followed the finger (less the ten pixels before a drag begins), and the
    // tab the drag began on was not pressed.
    EXPECT_NEAR(StripAt(released) - StripAt(start), -200.0, 15.0);
    EXPECT_EQ(FieldOf(released, "Camera", "GameDressUp", "selectedItemGroupIndex"), 0);
    // Let go at speed, it glides on, and comes to rest.
    EXPECT_LT(StripAt(read("gliding.json")), StripAt(released) - 100.0);
    const double rest = StripAt(read("rest.json"));
    // The arrows move it by about a page (the strip's width, 860 units), each way.
    const double page = 1080.0 - 220.0;
    const double forward = StripAt(read("forward.json"));
    EXPECT_GT(rest - forward, 0.9 * page);
    EXPECT_LT(rest - forward, 1.05 * page);
    EXPECT_NEAR(StripAt(read("back.json")), rest, 0.1 * page);
}

TEST(ControlsScenario, TheLoadingScreenRedrawsTheBarTheFlowerAndTheDropsOnly) {
    TempFolder out;
    const std::string script = R"script(
wait-seconds 1
dump $OUT/first.json
screenshot $OUT/first.png
wait-frames 58
dump $OUT/second.json
screenshot $OUT/second.png
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const nlohmann::json first = nlohmann::json::parse(ReadText(out.Path() / "first.json"));
    const nlohmann::json second = nlohmann::json::parse(ReadText(out.Path() / "second.json"));
    ASSERT_EQ(second["scene"], "Loading");
    // The rain still falls here, placed by the music's AudioS: its drops are there.
    const nlohmann::json* rain = FindObject(second["objects"], "Rain(Clone)");
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->at("tag"), "rain");
    EXPECT_EQ(rain->at("children").size(), 36u);
    // The bar filled meanwhile.
    EXPECT_GT(FieldOf(second, "Canvas/BarFill", "Image", "fillAmount").get<double>(),
              FieldOf(first, "Canvas/BarFill", "Image", "fillAmount").get<double>() + 0.1);
    // Every frame between the two dumps drew something, and on average a twentieth of the
    // screen or less: the bar, the flower's square and the thin drops, not the whole picture
    // (2 073 600 pixels, which every frame drew while the drops' changes were merged into a
    // few large areas).
    const long long frames =
        second["drawing"]["frames"].get<long long>() - first["drawing"]["frames"].get<long long>();
    const long long pixels = second["drawing"]["allFramesPixels"].get<long long>() -
                             first["drawing"]["allFramesPixels"].get<long long>();
    ASSERT_GT(frames, 50);
    EXPECT_EQ(second["drawing"]["unchangedFrames"], first["drawing"]["unchangedFrames"]);
    EXPECT_LT(pixels / frames, 1080 * 1920 / 20) << pixels / frames;
    EXPECT_GT(pixels / frames, 10000) << pixels / frames;
    // Between the banner (which came meanwhile) and the flower, only the drops changed: the
    // title and the picture look the same in the two frames, up to the thin drops.
    const platform::DecodedImage a = ReadPng(out.Path() / "first.png");
    const platform::DecodedImage b = ReadPng(out.Path() / "second.png");
    int changed = 0;
    for (int y = 200; y < 1300; ++y) {
        for (int x = 0; x < 1080; ++x) {
            changed += Pixel(a, x, y) != Pixel(b, x, y);
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, 1080 * 1100 / 50);
}

}  // namespace
