// Saving pictures from the demo, as a player would: the save button's outfit picture, the
// camera button through Android's permission dialog, the developers' P key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "platform/content/PngDecoder.h"

namespace {

namespace fs = std::filesystem;

// Saves pictures in three ways and checks where each file lands, what it is called and what it
// shows. RunDemo plays a script on a chosen platform, and kPickDoll sets the script clock so that
// file names are known in advance. The save button's pictures are compared with captures of the
// same run: places the interface covered must differ, and the doll must match. Scripts wait for
// captures to finish before they expect a popup, a log line or the end of the run, since a picture
// isn't ready at the press itself.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ =
            fs::temp_directory_path() / ("dressup-gallery-scenario-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left, so a picture found
        // afterwards comes from this run.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the demo headless with `script` ($OUT is the test's folder) on `platform`.
int RunDemo(std::string script, const fs::path& out, const std::string& platform = "desktop") {
    // Every occurrence is replaced, as one script may name several output files; 4 is the length
    // of $OUT.
    for (size_t at; (at = script.find("$OUT")) != std::string::npos;) {
        script.replace(at, 4, out.string());
    }
    const fs::path scriptFile = out / "gallery.script";
    std::ofstream(scriptFile) << script;
    // The data folder lies inside the test's own folder, so settings and pictures start from
    // nothing in each test. The platform decides where pictures go, and the language is fixed
    // rather than left to the machine.
    std::vector<std::string> arguments = {"dressup",    "--headless",
                                          "--content",  DEMO_CONTENT,
                                          "--data-dir", (out / "data").string(),
                                          "--script",   scriptFile.string(),
                                          "--log",      (out / "run.log").string(),
                                          "--platform", platform,
                                          "--lang",     "en"};
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    app::AppOptions options;
    // An exit code from the parser is returned as it is, without starting the app.
    if (auto exitCode = app::ParseCommandLine(int(argv.size()), argv.data(), options)) {
        return *exitCode;
    }
    return app::RunApp(options);
}

platform::DecodedImage ReadPng(const fs::path& file) {
    const std::string bytes = ReadText(file);
    platform::DecodedImage image;
    std::string problem;
    EXPECT_TRUE(platform::DecodePng(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), image, problem))
        << file << ": " << problem;
    return image;
}

// Mean colour of a square of the picture around (x, y), y from the top.
std::array<double, 3> MeanColour(const platform::DecodedImage& image, int x, int y, int half) {
    std::array<double, 3> sum{};
    int n = 0;
    // The square has 2 * half + 1 pixels a side and isn't clipped, so its centre must lie at least
    // `half` pixels from every edge.
    for (int py = y - half; py <= y + half; ++py) {
        for (int px = x - half; px <= x + half; ++px) {
            const uint8_t* p = &image.rgba[(size_t(py) * image.width + px) * 4];
            for (int c = 0; c < 3; ++c) {
                sum[c] += p[c];
            }
            ++n;
        }
    }
    for (double& s : sum) {
        s /= n;
    }
    return sum;
}

// Compares 25 x 25 pixel means at the same place in both pictures, which evens out single-pixel
// differences. Both must be large enough to hold the square.
double Distance(const platform::DecodedImage& a, const platform::DecodedImage& b, int x, int y) {
    const std::array<double, 3> ca = MeanColour(a, x, y, 12);
    const std::array<double, 3> cb = MeanColour(b, x, y, 12);
    double d = 0;
    for (int c = 0; c < 3; ++c) {
        d += (ca[c] - cb[c]) * (ca[c] - cb[c]);
    }
    return std::sqrt(d);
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
    // The order shows the hiding at work: the canvas is inactive straight after the press, stays
    // so until the capture is done, and is back one frame later together with the popup.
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
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");

    const fs::path saved = out.Path() / "data" / "20240305070809.png";
    ASSERT_TRUE(fs::is_regular_file(saved));
    platform::DecodedImage picture = ReadPng(saved);
    platform::DecodedImage shown = ReadPng(out.Path() / "with-interface.png");
    // The sample points below are fixed pixel positions, so they hold only for a 1080 x 1920
    // picture.
    ASSERT_EQ(picture.width, 1080);
    ASSERT_EQ(picture.height, 1920);
    ASSERT_EQ(shown.width, picture.width);

    // Where the interface and the banner were, the picture shows the scene behind them: the
    // save and music buttons, the banner's strip, the left arrow of the tab strip.
    for (auto [x, y] :
         {std::pair{950, 1360}, std::pair{950, 1040}, std::pair{50, 110}, std::pair{55, 1820}}) {
        // A distance above 60 means the interface is gone from this spot; had it been captured
        // too, both means would be nearly equal.
        EXPECT_GT(Distance(picture, shown, x, y), 60.0) << x << ", " << y;
    }
    // The doll's face is as the player saw it, and no popup covers it.
    EXPECT_LT(Distance(picture, shown, 540, 900), 12.0);
    EXPECT_LT(Distance(picture, shown, 540, 1150), 12.0);
    // The popup came afterwards, over the game.
    EXPECT_GT(Distance(ReadPng(out.Path() / "with-popup.png"), shown, 540, 760), 40.0);
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("[error]"), std::string::npos)
        << ReadText(out.Path() / "run.log");
}

// The banner's strip at the top, as the ad network draws it on Android.
bool ShowsTheBanner(const platform::DecodedImage& image) {
    // Row 160 lies inside the banner's strip, which is 56 units of 3 pixels, 168 rows, high.
    const uint8_t* p = &image.rgba[(size_t(160) * image.width + 540) * 4];
    return p[0] == 41 && p[1] == 46 && p[2] == 56;
}

TEST(GalleryScenario, OnAndroidTheOutfitPictureGoesToTheAlbumAndTheGalleryWithoutTheBanner) {
    TempFolder out;
    // The two waits bracket the popup's delay on Android: still closed 0.9 seconds after the
    // capture, open by 1.1.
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
    ASSERT_EQ(RunDemo(script, out.Path(), "android"), 0) << ReadText(out.Path() / "run.log");
    const fs::path saved = out.Path() / "data" / "DressUpStudio" / "20240305070809.png";
    EXPECT_TRUE(fs::is_regular_file(saved));
    // Proves the banner was on screen before the save; without it, its absence from the saved
    // picture would mean nothing.
    EXPECT_TRUE(ShowsTheBanner(ReadPng(out.Path() / "with-banner.png")));
    EXPECT_FALSE(ShowsTheBanner(ReadPng(saved)));
    EXPECT_TRUE(ShowsTheBanner(ReadPng(out.Path() / "after.png")));
    // Closing the popup lets the interstitial rule show its first interstitial of the run.
    const platform::DecodedImage closed = ReadPng(out.Path() / "closed.png");
    const uint8_t* bottom = &closed.rgba[(size_t(1900) * closed.width + 540) * 4];
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((std::array<int, 3>{bottom[0], bottom[1], bottom[2]}),
              (std::array<int, 3>{20, 51, 92}));
    nlohmann::json gallery = nlohmann::json::parse(ReadText(out.Path() / "data/gallery.json"));
    // Comparing the whole list also fails if the picture was added twice or under another path.
    EXPECT_EQ(gallery["pictures"], nlohmann::json::array({saved.string()}));
}

TEST(GalleryScenario, OnAndroidTheCameraButtonAsksForThePermissionThenExports) {
    TempFolder out;
    // The first press only raises the permission request, so no popup opens. Allowing it doesn't
    // resume the export here; the script presses the button a second time.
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
    ASSERT_EQ(RunDemo(script, out.Path(), "android"), 0) << ReadText(out.Path() / "run.log");
    EXPECT_TRUE(fs::is_regular_file(out.Path() / "data/Screenshots/DressUp_20240305070809.png"));
    // The dialog's panel is light over a dimmed game.
    platform::DecodedImage dialog = ReadPng(out.Path() / "dialog.png");
    // Only the red mean is needed: the panel is near white, so any one channel tells it from the
    // dimmed game.
    EXPECT_GT(MeanColour(dialog, 540, 960, 20)[0], 230.0);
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
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    // The name is built from width, height and clock: 1080, 1920 and 20240305070809.
    EXPECT_TRUE(fs::is_regular_file(out.Path() / "data/1080_1920_20240305070809.png"));
}

}  // namespace
