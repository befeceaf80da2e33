// Saving pictures from the demo, as a player would: the save button's outfit picture, the
// camera button through Android's permission dialog, the developers' P key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ScenarioSupport.h"

namespace {

using namespace scenario;

// Runs the demo with `script` on `platform`, in English.
int RunGallery(const std::string& script, const fs::path& out,
               const std::string& platform = "desktop") {
    return RunDemo(script, out, {"--platform", platform, "--lang", "en"});
}

// How far apart the two pictures' colours are around (x, y), y from the top.
double DistanceAt(const platform::DecodedImage& a, const platform::DecodedImage& b, int x, int y) {
    return Distance(MeanColour(a, x, y, 12), MeanColour(b, x, y, 12));
}

// The clock line comes last, before any picture is saved: 2024-03-05T07:08:09 becomes
// 20240305070809 in the file names.
constexpr const char* kPickDoll = R"script(
wait-seconds 6.2
expect-scene GameDressUp
press DollCard1
wait-seconds 1
clock 2024-03-05T07:08:09
)script";

TEST(GalleryScenario, TheSaveButtonSavesThePictureOfTheDollWithoutTheInterface) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
screenshot $OUT/with-interface.png
press BtnSave
expect-object Canvas inactive
wait-captures
wait-frames 1
expect-object Canvas active
expect-object PopupScreenshot active
expect-log Save screenshot 20240305070809.png
screenshot $OUT/with-popup.png
press BtnCloseScreenshot
wait-frames 2
expect-object PopupScreenshot inactive
quit
)script";
    ASSERT_EQ(RunGallery(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    const fs::path saved = out.Path() / "data" / "20240305070809.png";
    ASSERT_TRUE(fs::is_regular_file(saved));
    platform::DecodedImage picture = ReadPng(saved);
    platform::DecodedImage shown = ReadPng(out.Path() / "with-interface.png");
    ASSERT_EQ(picture.width, 1080);
    ASSERT_EQ(picture.height, 1920);
    ASSERT_EQ(shown.width, picture.width);

    // Where the interface and the banner were, the picture shows the scene behind them: the
    // save and music buttons, the banner's strip, the left arrow of the tab strip.
    for (auto [x, y] :
         {std::pair{950, 1360}, std::pair{950, 1040}, std::pair{50, 110}, std::pair{55, 1820}}) {
        EXPECT_GT(DistanceAt(picture, shown, x, y), 60.0) << x << ", " << y;
    }
    // The doll's face is as the player saw it, and no popup covers it.
    EXPECT_LT(DistanceAt(picture, shown, 540, 900), 12.0);
    EXPECT_LT(DistanceAt(picture, shown, 540, 1150), 12.0);
    // The popup came afterwards, over the game.
    EXPECT_GT(DistanceAt(ReadPng(out.Path() / "with-popup.png"), shown, 540, 760), 40.0);
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("[error]"), std::string::npos)
        << ReadText(out.Path() / "run.log");
}

// The banner's strip at the top, as the ad network draws it on Android.
bool ShowsTheBanner(const platform::DecodedImage& image) {
    return Pixel(image, 540, 160) == std::array<int, 3>{41, 46, 56};
}

TEST(GalleryScenario, OnAndroidTheOutfitPictureGoesToTheAlbumAndTheGalleryWithoutTheBanner) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
screenshot $OUT/with-banner.png
gallery-plugin false 1
press BtnSave
wait-captures
wait-seconds 0.9
expect-object PopupScreenshot inactive
wait-seconds 0.2
expect-object PopupScreenshot active
expect-log Gallery: added
screenshot $OUT/after.png
press BtnCloseScreenshot
wait-frames 2
screenshot $OUT/closed.png
quit
)script";
    ASSERT_EQ(RunGallery(script, out.Path(), "android"), 0) << ReadText(out.Path() / "run.log");
    const fs::path saved = out.Path() / "data" / "Dress Up Studio" / "20240305070809.png";
    EXPECT_TRUE(fs::is_regular_file(saved));
    EXPECT_TRUE(ShowsTheBanner(ReadPng(out.Path() / "with-banner.png")));
    EXPECT_FALSE(ShowsTheBanner(ReadPng(saved)));
    EXPECT_TRUE(ShowsTheBanner(ReadPng(out.Path() / "after.png")));
    // Closing the popup lets the interstitial rule show its first interstitial of the run.
    const platform::DecodedImage closed = ReadPng(out.Path() / "closed.png");
    const uint8_t* bottom = &closed.rgba[(size_t(1900) * closed.width + 540) * 4];
    EXPECT_EQ((std::array<int, 3>{bottom[0], bottom[1], bottom[2]}),
              (std::array<int, 3>{20, 51, 92}));
    nlohmann::json gallery = nlohmann::json::parse(ReadText(out.Path() / "data/gallery.json"));
    EXPECT_EQ(gallery["pictures"], nlohmann::json::array({saved.string()}));
}

TEST(GalleryScenario, OnAndroidARelativeDataFolderStillGivesTheGalleryAnAbsolutePath) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
press BtnSave
wait-captures
wait-seconds 1.1
expect-log Gallery: added
expect-object PopupScreenshot active
wait-seconds 4
dump $OUT/after.json
quit
)script";
    // The folder as a player types it, from the folder the game is started in.
    const fs::path startedIn = fs::current_path();
    fs::current_path(out.Path());
    const int exitCode =
        RunDemoWithData(script, out.Path(), "data", {"--platform", "android", "--lang", "en"});
    fs::current_path(startedIn);
    ASSERT_EQ(exitCode, 0) << ReadText(out.Path() / "run.log");

    const fs::path saved = out.Path() / "data" / "Dress Up Studio" / "20240305070809.png";
    EXPECT_TRUE(fs::is_regular_file(saved));
    nlohmann::json gallery = nlohmann::json::parse(ReadText(out.Path() / "data/gallery.json"));
    EXPECT_EQ(gallery["pictures"], nlohmann::json::array({saved.string()}));
    // The popup says the picture was saved, and the save's time-out never turned it round.
    const nlohmann::json after = nlohmann::json::parse(ReadText(out.Path() / "after.json"));
    EXPECT_EQ(FieldOf(after, "Camera", "GameDressUp", "msg"), "ScreenSuccessed");
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("[error]"), std::string::npos)
        << ReadText(out.Path() / "run.log");
}

TEST(GalleryScenario, OnAndroidAGalleryFileThatIsAFifoNeitherHoldsTheGameUpNorCountsAsSaved) {
    TempFolder out;
    fs::create_directories(out.Path() / "data");
    ASSERT_EQ(mkfifo((out.Path() / "data/gallery.json").c_str(), 0644), 0);
    const std::string script = std::string(kPickDoll) + R"script(
press BtnSave
wait-captures
wait-seconds 4.2
expect-object PopupScreenshot active
dump $OUT/after.json
quit
)script";
    ASSERT_EQ(RunGallery(script, out.Path(), "android"), 0) << ReadText(out.Path() / "run.log");
    // The save timed out, as on a phone whose gallery does not take the picture.
    const nlohmann::json after = nlohmann::json::parse(ReadText(out.Path() / "after.json"));
    EXPECT_EQ(FieldOf(after, "Camera", "GameDressUp", "msg"), "ScreenFailed");
    const std::string log = ReadText(out.Path() / "run.log");
    EXPECT_EQ(CountLines(log, "[error]"), 1) << log;
    EXPECT_EQ(CountLines(log, "gallery.json is not a regular file"), 1) << log;
    EXPECT_TRUE(fs::is_fifo(out.Path() / "data/gallery.json"));
}

TEST(GalleryScenario, OnAndroidTheCameraButtonAsksForThePermissionThenExports) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
press BtnCamera
wait-frames 2
expect-log Permission requested: android.permission.WRITE_EXTERNAL_STORAGE
expect-object PopupExport inactive
screenshot $OUT/dialog.png
permission-dialog allow
press BtnCamera
wait-captures
wait-frames 1
expect-object PopupExport active
press BtnCloseExport
wait-frames 2
expect-object PopupExport inactive
quit
)script";
    ASSERT_EQ(RunGallery(script, out.Path(), "android"), 0) << ReadText(out.Path() / "run.log");
    EXPECT_TRUE(
        fs::is_regular_file(out.Path() / "data/Dress Up Studio/DressUp_20240305070809.png"));
    // The dialog's panel is light over a dimmed game.
    platform::DecodedImage dialog = ReadPng(out.Path() / "dialog.png");
    EXPECT_GT(MeanColour(dialog, 540, 960, 20)[0], 230.0);
}

TEST(GalleryScenario, BackDuringThePermissionDialogClosesItAsARefusalAndTheGameGoesOn) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
screenshot $OUT/before.png
press BtnCamera
wait-frames 2
expect-log Permission requested: android.permission.WRITE_EXTERNAL_STORAGE
key Escape
wait-frames 2
expect-log Permission denied: android.permission.WRITE_EXTERNAL_STORAGE
expect-scene GameDressUp
expect-object PopupExport inactive
screenshot $OUT/after-back.png
press BtnCamera
wait-frames 2
permission-dialog allow
expect-log Permission allowed: android.permission.WRITE_EXTERNAL_STORAGE
quit
)script";
    ASSERT_EQ(RunGallery(script, out.Path(), "android"), 0) << ReadText(out.Path() / "run.log");
    // Neither the light panel nor the dimming is left over the game.
    const platform::DecodedImage before = ReadPng(out.Path() / "before.png");
    const platform::DecodedImage after = ReadPng(out.Path() / "after-back.png");
    EXPECT_LT(DistanceAt(before, after, 540, 960), 3.0);
    EXPECT_FALSE(fs::exists(out.Path() / "data/Dress Up Studio/DressUp_20240305070809.png"));
}

TEST(GalleryScenario, ThePKeySavesAPictureNamedFromTheScreenAndTheTime) {
    TempFolder out;
    const std::string script = std::string(kPickDoll) + R"script(
key P
wait-captures
wait-frames 1
expect-log Screenshot saved to
quit
)script";
    ASSERT_EQ(RunGallery(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    EXPECT_TRUE(fs::is_regular_file(out.Path() / "data/1080_1920_20240305070809.png"));
}

}  // namespace
