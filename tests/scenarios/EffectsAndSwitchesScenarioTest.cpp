// The dress-up screen's small controls as a newcomer meets them, played headless: the blur
// and the portrait zoom change the picture, the sound switches show what is stored, also in the
// next run, and the colour panel shows what it tints. The framing of the tabs keeps the doll's
// head clear of the top bar and the hair on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ScenarioSupport.h"

namespace {

using namespace scenario;

constexpr const char* kLoad = R"script(
wait-seconds 6.2
expect-scene GameDressUp
)script";

std::string PickDoll(int number) {
    return std::string(kLoad) + "press DollCard" + std::to_string(number) + "\nwait-seconds 1\n";
}

// The screen is the reference screen, 1080 x 1920: its top bar's buttons end 390 pixels from
// the top (below the banner), the strips begin 460 pixels from the bottom.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kTopBarBottom = 390;
constexpr int kStripsTop = kHeight - 460;

Rgb ColourOfPicture(const std::string& key) {
    return DominantColour(ReadPng(fs::path(DEMO_CONTENT) / "Resources" / (key + ".png")));
}

nlohmann::json ReadDump(const fs::path& file) {
    return nlohmann::json::parse(ReadText(file));
}

TEST(EffectsAndSwitchesScenario, TheBlurButtonBlursTheBackgroundBehindASharpDollAndBack) {
    TempFolder out;
    const std::string script = PickDoll(1) + R"script(
press BtnItemGroup4
wait-seconds 1
screenshot $OUT/sharp.png
press BtnBlur
wait-frames 2
screenshot $OUT/blurred.png
dump $OUT/blurred.json
press BtnBlur
wait-frames 2
screenshot $OUT/again.png
dump $OUT/again.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    const std::string layer = "Doll1(Clone)/bg_01(Clone)/bg_blur";
    EXPECT_TRUE(
        (*FindObject(ReadDump(out.Path() / "blurred.json")["objects"], layer))["activeInHierarchy"]
            .get<bool>());
    EXPECT_FALSE(
        (*FindObject(ReadDump(out.Path() / "again.json")["objects"], layer))["activeInHierarchy"]
            .get<bool>());

    const platform::DecodedImage sharp = ReadPng(out.Path() / "sharp.png");
    const platform::DecodedImage blurred = ReadPng(out.Path() / "blurred.png");
    const platform::DecodedImage again = ReadPng(out.Path() / "again.png");
    // The meadow between the left column of buttons and the doll, from the top bar to the
    // strips; the doll's middle.
    const Region meadow{170, 700, 380, kStripsTop - 20};
    const Region doll{500, 900, 580, 1100};
    EXPECT_LT(Sharpness(blurred, meadow), 0.5 * Sharpness(sharp, meadow))
        << Sharpness(blurred, meadow) << " against " << Sharpness(sharp, meadow);
    EXPECT_NEAR(Sharpness(blurred, doll), Sharpness(sharp, doll), 0.05);
    EXPECT_NEAR(Sharpness(again, meadow), Sharpness(sharp, meadow), 0.05);
}

TEST(EffectsAndSwitchesScenario, ThePortraitZoomMagnifiesTheDollInEveryTabAndZoomsOutAgain) {
    TempFolder out;
    // The zoom button in a full-body tab, then again after a face tab had zoomed in (whose
    // zoom the full-body tab took back).
    const std::string script = PickDoll(1) + R"script(
press BtnItemGroup4
wait-seconds 1
screenshot $OUT/whole.png
press BtnPortert
wait-seconds 1
screenshot $OUT/zoomed.png
dump $OUT/zoomed.json
press BtnPortert
wait-seconds 1
dump $OUT/out.json
press BtnItemGroup1
wait-seconds 1
dump $OUT/face.json
press BtnItemGroup4
wait-seconds 1
dump $OUT/body.json
press BtnPortert
wait-seconds 1
dump $OUT/zoomed-again.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    auto zoomIn = [&](const char* dump) {
        return FieldOf(ReadDump(out.Path() / dump), "Camera", "Camera", "zoom");
    };
    EXPECT_EQ(zoomIn("zoomed.json"), 2.0);
    EXPECT_EQ(zoomIn("out.json"), 1.0);
    EXPECT_EQ(zoomIn("face.json"), 2.0);
    EXPECT_EQ(zoomIn("body.json"), 1.0);
    EXPECT_EQ(zoomIn("zoomed-again.json"), 2.0);

    // Zoomed in, the doll's skin fills much more of the screen (the strips cover her legs), and
    // the top of her hair stays below the top bar.
    const Rgb skin = ColourOfPicture("Sprites/Dolls/doll_01");
    const Rgb hair = ColourOfPicture("Sprites/Items/Hair/hair_01");
    const platform::DecodedImage whole = ReadPng(out.Path() / "whole.png");
    const platform::DecodedImage zoomed = ReadPng(out.Path() / "zoomed.png");
    const Region screen{0, 0, kWidth, kHeight};
    const int skinWhole = CountNear(whole, skin, 10, screen);
    EXPECT_GT(CountNear(zoomed, skin, 10, screen), 1.5 * skinWhole) << skinWhole;
    EXPECT_GE(RowsNear(zoomed, hair, 10, {300, 0, 780, kHeight})[0], kTopBarBottom - 20);
}

// Full-body tabs show each doll's head below the top bar's buttons; the hair tab shows each
// doll's hair whole, between the top bar and the strips, away from the screen's sides.
TEST(EffectsAndSwitchesScenario, TheFramingsKeepTheHeadClearOfTheTopBarAndTheHairOnTheScreen) {
    struct Doll {
        int number;
        const char* hair;
    };
    for (const Doll& doll :
         {Doll{1, "Sprites/Items/Hair/hair_01"}, Doll{2, "Sprites/Items/Hair/hair_03"}}) {
        SCOPED_TRACE(doll.number);
        TempFolder out;
        const std::string script = PickDoll(doll.number) + R"script(
press BtnItemGroup4
wait-seconds 1
screenshot $OUT/body.png
press BtnItemGroup0
wait-seconds 1
screenshot $OUT/hair.png
quit
)script";
        ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
        // Above the strips (the items strip shows hair icons in the hair tab); hair that went on
        // behind the strips would reach their edge.
        const Rgb hair = ColourOfPicture(doll.hair);
        const Region screen{0, 0, kWidth, kStripsTop};
        const platform::DecodedImage body = ReadPng(out.Path() / "body.png");
        const std::array<int, 2> bodyRows = RowsNear(body, hair, 10, screen);
        EXPECT_GE(bodyRows[0], kTopBarBottom);
        EXPECT_LT(bodyRows[1], kStripsTop - 10);

        const platform::DecodedImage framed = ReadPng(out.Path() / "hair.png");
        const std::array<int, 2> hairRows = RowsNear(framed, hair, 10, screen);
        EXPECT_GE(hairRows[0], kTopBarBottom - 20);
        EXPECT_LT(hairRows[1], kStripsTop - 10);
        // Larger than in the full-body tab, and clear of both sides.
        EXPECT_GT(hairRows[1] - hairRows[0], 1.5 * (bodyRows[1] - bodyRows[0]));
        EXPECT_EQ(CountNear(framed, hair, 10, {0, 0, 8, kHeight}), 0);
        EXPECT_EQ(CountNear(framed, hair, 10, {kWidth - 8, 0, kWidth, kHeight}), 0);
    }
}

TEST(EffectsAndSwitchesScenario, TheSoundSwitchesShowTheStoredStateAlsoInTheNextRun) {
    TempFolder out;
    const fs::path data = out.Path() / "data";
    const std::string first = PickDoll(1) + R"script(
dump $OUT/on.json
screenshot $OUT/on.png
press BtnMusic
press BtnSoundEffects
wait-frames 2
expect-setting muz 0
expect-setting sound 0
# The finger goes on to the background beside the doll, so that no button shows a hover.
tap 250 1300
wait-frames 2
screenshot $OUT/off.png
quit
)script";
    ASSERT_EQ(RunDemoWithData(first, out.Path(), data), 0) << ReadText(out.Path() / "run.log");
    const fs::path next = out.Path() / "next";
    fs::create_directories(next);
    const std::string second = PickDoll(1) + R"script(
dump $OUT/restarted.json
screenshot $OUT/restarted.png
press BtnSoundEffects
wait-frames 2
expect-setting sound 1
dump $OUT/sounds-back.json
quit
)script";
    ASSERT_EQ(RunDemoWithData(second, next, data), 0) << ReadText(next / "run.log");

    const nlohmann::json on = ReadDump(out.Path() / "on.json");
    const nlohmann::json restarted = ReadDump(next / "restarted.json");
    const nlohmann::json back = ReadDump(next / "sounds-back.json");
    EXPECT_EQ(SpriteOf(on, "Canvas/BtnMusic"), "Sprites/UI/btn_music_on");
    EXPECT_EQ(SpriteOf(on, "Canvas/BtnSoundEffects"), "Sprites/UI/btn_sound_on");
    EXPECT_EQ(SpriteOf(restarted, "Canvas/BtnMusic"), "Sprites/UI/btn_music_off");
    EXPECT_EQ(SpriteOf(restarted, "Canvas/BtnSoundEffects"), "Sprites/UI/btn_sound_off");
    EXPECT_EQ(SpriteOf(back, "Canvas/BtnSoundEffects"), "Sprites/UI/btn_sound_on");
    EXPECT_EQ(SpriteOf(back, "Canvas/BtnMusic"), "Sprites/UI/btn_music_off");
    // The music is silent in the next run from its first frame.
    EXPECT_EQ(FieldOf(restarted, "Music", "AudioSource", "volume"), 0.0);

    // On the screen: the buttons' own colours, then grey (the pictures' grey, #9a94b0).
    const Rgb offGrey{0x9a, 0x94, 0xb0};
    const platform::DecodedImage shownOn = ReadPng(out.Path() / "on.png");
    const platform::DecodedImage shownOff = ReadPng(out.Path() / "off.png");
    const platform::DecodedImage shownNext = ReadPng(next / "restarted.png");
    // The side column's music and sound-effects buttons, right of the doll.
    for (const Region button : {Region{930, 1000, 1050, 1080}, Region{930, 840, 1050, 920}}) {
        const int area = (button.x1 - button.x0) * (button.y1 - button.y0);
        EXPECT_LT(CountNear(shownOn, offGrey, 12, button), area / 20);
        EXPECT_GT(CountNear(shownOff, offGrey, 12, button), area / 4);
        EXPECT_GT(CountNear(shownNext, offGrey, 12, button), area / 4);
    }
}

TEST(EffectsAndSwitchesScenario, TheColourPanelShowsTheItemItTintsAndKeepsItWhenEyesGoOn) {
    TempFolder out;
    const std::string script = PickDoll(1) + R"script(
press BtnItemGroup2
wait-seconds 1
press BtnItem2
wait-frames 2
press BtnColour
wait-frames 2
expect-object PanelColour active
dump $OUT/first.json
press BtnOk
press BtnItemGroup4
wait-seconds 1
press BtnItem1
wait-frames 2
press BtnColour
wait-frames 2
dump $OUT/dress.json
screenshot $OUT/dress.png
press BtnOk
press BtnItemGroup2
wait-seconds 1
press BtnItem1
wait-frames 2
expect-object "eyes 2(Clone)" active
press BtnColour
wait-frames 2
expect-object PanelColour active
dump $OUT/eyes.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const std::string icon = "ColourPicker/PanelColour/TargetIcon";
    auto shown = [&](const char* dump) {
        const nlohmann::json d = ReadDump(out.Path() / dump);
        const nlohmann::json* object = FindAnywhere(d["objects"], "TargetIcon");
        EXPECT_NE(object, nullptr);
        return object != nullptr && (*object)["activeInHierarchy"].get<bool>()
                   ? FieldOf(d, "Canvas/" + icon, "Image", "sprite")
                   : nlohmann::json("hidden");
    };
    // Eyes went on last, and the picker had no target yet: it opens on the last worn item
    // that is not an eye item, and shows its icon.
    const nlohmann::json first = shown("first.json");
    ASSERT_TRUE(first.is_object()) << first;
    EXPECT_NE(first["asset"].get<std::string>().find("_icon"), std::string::npos) << first;
    EXPECT_EQ(shown("dress.json")["asset"], "Sprites/Items/Dresses/dress_02_icon");
    // Eyes keep the target the picker had.
    EXPECT_EQ(shown("eyes.json")["asset"], "Sprites/Items/Dresses/dress_02_icon");

    // On the screen the icon shows the dress's own colour beside the title.
    const platform::DecodedImage picture = ReadPng(out.Path() / "dress.png");
    const Rgb dress = ColourOfPicture("Sprites/Items/Dresses/dress_02_icon");
    EXPECT_GT(CountNear(picture, dress, 12, {280, 1270, 400, 1390}), 400);
}

}  // namespace
