// Saving the outfit picture: the fixture scene drawn offscreen, so that the capture writes real
// files, with the phone's gallery plugin, clock and translations of the run's host.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "ads/InterstitialAds.h"
#include "gallery/ScreenshotManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/ui/Text.h"
#include "sound/MyAudioSettings.h"

namespace {

namespace fs = std::filesystem;
using game::GameDressUp;
using game::testing::DressUpRig;
using platform::DevicePlatform;
using platform::GameObject;
using platform::LogCapture;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The month, day, hour, minute and second all have one digit, so the expected name shows the zero
// padding: 2024, 3, 5, 7, 8, 9 becomes "20240305070809".
constexpr platform::LocalDateTime kPressTime{2024, 3, 5, 7, 8, 9};

class SavePictureTest : public ::testing::Test {
protected:
    // The preset doll has to be chosen before Load. A failed ASSERT here keeps the test body from
    // running, so the tests can rely on a loaded screen, known translations and a fixed clock.
    void SetUp() override {
        // A small screen keeps the offscreen frames quick; the saving does not care.
        rig.world.GetScreen().SetSize(270, 480);
        rig.UsePresetDoll();
        ASSERT_TRUE(rig.Load());
        std::string problem;
        // The space after "Saved to" belongs to the term. The album follows it directly, so
        // without that space the expected popup text would change.
        ASSERT_TRUE(rig.Host().Localization().LoadJson(
            nlohmann::json::parse(R"({"format": 1, "languages": ["en"], "terms": {
                "ScreenSuccessed": {"en": "Saved to "},
                "ScreenFailed": {"en": "Not saved"}}})"),
            "test translations", &problem))
            << problem;
        rig.Host().Clock().Set(kPressTime);
        // The camera sound, played on the screen's own source.
        GameObject& camera = rig.ObjectNamed("Main Camera");
        camera.AddComponent<platform::AudioSource>().SetPlayOnAwake(false);
        auto& shutter = rig.world.CreateAsset<platform::AudioClip>("shutter");
        // One channel of 800 samples at 8000 Hz is a tenth of a second of silence. The clip's
        // name, "shutter", is what ShutterSounds counts by.
        shutter.SetSamples(1, 8000, std::vector<float>(800, 0.0f));
        Screen().audioMakeScreenshot = platform::Ref<platform::AudioClip>(&shutter);
        rig.Step();
    }

    GameDressUp& Screen() { return rig.Screen(); }
    fs::path Data() { return platform::ApplicationInfo::PersistentDataPathOf(rig.world); }
    GameObject& Canvas() { return rig.ObjectNamed("Canvas"); }
    GameObject& Popup() { return rig.ObjectNamed("PopupScreenshot"); }
    std::string PopupText() { return Popup().GetComponentInChildren<platform::Text>(true)->text; }
    void UsePlatform(DevicePlatform platform) { rig.Host().Identity().SetPlatform(platform); }
    // The press, then its frame, then the picture written, as a disk that is never slow.
    void PressSaveAndWriteThePicture() {
        // The order matters: the press asks for the picture, the step gives it a frame to be taken
        // from, and the wait ends once the file is out. Game time moves by that one step, so tests
        // that measure delays read the time before calling this.
        Screen().MakeScreenshotToGallery();
        rig.Step();
        rig.world.GetService<platform::ScreenCapture>().WaitForFiles();
    }
    // Shutter sounds started so far.
    int ShutterSounds() {
        // Counting works with the silent backend, which keeps a list of the sounds it was asked to
        // play. The list covers the whole run, so the result is a total and not the sounds since
        // the last call.
        auto* audio = dynamic_cast<platform::SilentAudioBackend*>(
            rig.world.OptionalService<platform::AudioBackend>());
        int count = 0;
        for (const auto& sound : audio->Played()) {
            count += sound.clip == "shutter" ? 1 : 0;
        }
        return count;
    }
    double GameTime() const { return rig.world.Time().gameTime; }
    // Steps until the popup shows or `seconds` of game time have passed; when it showed.
    std::optional<double> StepUntilPopup(double seconds) {
        // The limit is checked before a step and the popup after it. The last step may therefore
        // end slightly past the limit, and a popup that is already open is reported after one
        // step. Callers close the old popup before they wait for a new one.
        const double end = GameTime() + seconds;
        while (GameTime() < end) {
            rig.Step();
            if (Popup().IsActiveSelf()) {
                // This is the absolute game time, not the time waited. Tests subtract the time of
                // the press from it.
                return GameTime();
            }
        }
        // The empty result reads as false, so a test can also use this function to show that no
        // popup came up in a stretch of time.
        return std::nullopt;
    }

    DressUpRig rig{DRESSUP_TEST_DATA, app::HostOptions::Presentation::Headless};
};

TEST_F(SavePictureTest, ThePictureIsNamedFromTheLocalTimeOfThePressAndLandsInTheAlbumOnAndroid) {
    struct Case {
        DevicePlatform platform;
        const char* relativePath;
    };
    // Both rounds run on the same rig with the same press time. On Android the album is a folder
    // below the data folder, on the desktop the picture lies directly in the data folder.
    for (const Case& c : {Case{DevicePlatform::Android, "Fixture Album/20240305070809.png"},
                          Case{DevicePlatform::Desktop, "20240305070809.png"}}) {
        SCOPED_TRACE(platform::DevicePlatformName(c.platform));
        std::error_code ignored;
        // Both rounds use the same file name, so leftovers are removed first; otherwise an old
        // file could satisfy the check below. The error code overload is used because a path that
        // does not exist yet is no reason to stop.
        fs::remove_all(Data() / "Fixture Album", ignored);
        fs::remove(Data() / "20240305070809.png", ignored);
        // Set again for each round, so that the expected name holds whatever the steps of the
        // round before did to the clock.
        rig.Host().Clock().Set(kPressTime);
        UsePlatform(c.platform);

        PressSaveAndWriteThePicture();
        ASSERT_TRUE(StepUntilPopup(2.0));
        EXPECT_TRUE(fs::is_regular_file(Data() / c.relativePath));
        EXPECT_EQ(Screen().GetScreenshotMessageTerm(), "ScreenSuccessed");
        // Without this the next round would find the popup still open and take it for its own.
        Screen().CloseScreenshotStatusPopup();
    }
    // Exactly one entry: the desktop round saved its file without adding a picture to the gallery.
    EXPECT_THAT(rig.Host().Gallery().Pictures(),
                ::testing::ElementsAre((Data() / "Fixture Album/20240305070809.png").string()));
}

TEST_F(SavePictureTest, TheSuccessTextIsTheTermFollowedByTheQuotedAlbumInItalics) {
    Screen().screenshotsAlbumName = "Summer";
    PressSaveAndWriteThePicture();
    ASSERT_TRUE(StepUntilPopup(1.0));
    EXPECT_EQ(PopupText(), "Saved to <i>'Summer'</i>");
}

TEST_F(SavePictureTest, TheInterfaceIsHiddenFromThePressUntilTheSaverConfirms) {
    UsePlatform(DevicePlatform::Android);
    Screen().MakeScreenshotToGallery();
    // Checked before any step, so the interface must already be gone when the press returns, ahead
    // of the frame that is captured.
    EXPECT_FALSE(Canvas().IsActiveSelf());
    rig.Step();
    rig.world.GetService<platform::ScreenCapture>().WaitForFiles();
    // The gallery's first answer comes with the press, before the file is there; the second
    // half a second later.
    rig.Step(20);
    EXPECT_FALSE(Canvas().IsActiveSelf());
    EXPECT_FALSE(Popup().IsActiveSelf());
    ASSERT_TRUE(StepUntilPopup(2.0));
    EXPECT_TRUE(Canvas().IsActiveSelf());
}

TEST_F(SavePictureTest, TwoFalseAnswersThenTrueShowTheSuccessOnceAndTheTimeoutNeverFires) {
    UsePlatform(DevicePlatform::Android);
    rig.Host().Gallery().AnswerFalseTimes(2);
    const double pressedAt = GameTime();
    PressSaveAndWriteThePicture();

    // The wait is longer than the four seconds after which a failure is shown, so the measured
    // time tells which of the two outcomes came first.
    std::optional<double> shownAt = StepUntilPopup(4.5);
    ASSERT_TRUE(shownAt);
    EXPECT_EQ(rig.Host().Gallery().CallCount(), 3);
    // Calls at 0, 0.5 and 1.0 s; the event half a second after the third.
    EXPECT_GE(*shownAt - pressedAt, 1.5);
    EXPECT_LT(*shownAt - pressedAt, 1.6);
    EXPECT_EQ(PopupText(), "Saved to <i>'Fixture Album'</i>");
    EXPECT_EQ(ShutterSounds(), 1);

    Screen().CloseScreenshotStatusPopup();
    // The popup came about 1.5 s after the press, so four more seconds reach about 5.5 s. A
    // timeout still running would open the popup again at 4 s.
    EXPECT_FALSE(StepUntilPopup(4.0));
    EXPECT_EQ(Screen().GetScreenshotMessageTerm(), "ScreenSuccessed");
}

TEST_F(SavePictureTest, NoAnswerWithinFourSecondsShowsTheFailureAndALaterSuccessChangesNothing) {
    UsePlatform(DevicePlatform::Android);
    rig.Host().Gallery().AnswerFalseAlways();
    const double pressedAt = GameTime();
    PressSaveAndWriteThePicture();

    std::optional<double> shownAt = StepUntilPopup(5.0);
    ASSERT_TRUE(shownAt);
    // The popup can only appear on a step, so the time may miss four seconds by up to one and a
    // half frames at 60 per second, which is 0.025 s.
    EXPECT_NEAR(*shownAt - pressedAt, 4.0, 1.5 / 60.0);
    EXPECT_EQ(PopupText(), "Not saved");
    EXPECT_TRUE(Canvas().IsActiveSelf());
    Screen().CloseScreenshotStatusPopup();

    // The saver goes on asking; once the gallery takes the picture nobody is listening.
    rig.Host().Gallery().AnswerNormally();
    // Two seconds leave room for several of the saver's half-second retries. The one picture in
    // the gallery below proves that a late success did happen, and the missing popup and sound
    // prove that the screen ignored it.
    EXPECT_FALSE(StepUntilPopup(2.0));
    EXPECT_EQ(rig.Host().Gallery().Pictures().size(), 1u);
    EXPECT_EQ(ShutterSounds(), 0);
    EXPECT_EQ(Screen().GetScreenshotMessageTerm(), "ScreenFailed");
}

TEST_F(SavePictureTest, WithSoundEffectsOffTheSuccessIsSilent) {
    game::MyAudioSettings::SetSoundOn(rig.world, false);
    PressSaveAndWriteThePicture();
    ASSERT_TRUE(StepUntilPopup(1.0));
    // The success term rules out that the silence comes from a failed save.
    EXPECT_EQ(Screen().GetScreenshotMessageTerm(), "ScreenSuccessed");
    EXPECT_EQ(ShutterSounds(), 0);
}

TEST_F(SavePictureTest, APictureThatCannotBeWrittenIsNotReportedAsSaved) {
    // A folder where the file should go: the capture cannot put the picture there.
    fs::create_directories(Data() / "20240305070809.png");
    LogCapture log;
    PressSaveAndWriteThePicture();
    // Five seconds leave room for the failure that is shown four seconds after the press.
    std::optional<double> shownAt = StepUntilPopup(5.0);
    ASSERT_TRUE(shownAt);
    EXPECT_EQ(PopupText(), "Not saved");
    EXPECT_EQ(ShutterSounds(), 0);
    EXPECT_THAT(log.Errors(), ::testing::Contains(HasSubstr("Cannot save the screen capture")));
}

TEST_F(SavePictureTest, AnAlbumNameThatWouldLeaveTheDataFolderIsRefusedAndNothingIsWritten) {
    UsePlatform(DevicePlatform::Android);
    Screen().screenshotsAlbumName = "../Elsewhere";
    LogCapture log;
    PressSaveAndWriteThePicture();
    // Checked before the wait, so the refusal must be logged by the press or its first frame, and
    // as the single error.
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(HasSubstr("\"../Elsewhere\" would leave the "
                                                               "data folder")));
    ASSERT_TRUE(StepUntilPopup(5.0));
    EXPECT_EQ(PopupText(), "Not saved");
    EXPECT_FALSE(fs::exists(Data().parent_path() / "Elsewhere"));
    // A refused picture must not use up a number: the stored count is still 0.
    EXPECT_EQ(rig.Setting(game::ScreenshotManager::kScreenShotNumberKey), 0);
}

TEST_F(SavePictureTest, ClosingThePopupHidesItAndAsksTheInterstitialRuleAfterSuccessAndFailure) {
    // The rule stamps the time of every attempt it lets through; a stamp long ago lets the
    // next one through.
    float& lastAttempt = game::InterstitialAds::timestampLastInterstitialShown;
    PressSaveAndWriteThePicture();
    ASSERT_TRUE(StepUntilPopup(1.0));
    // Reset while the popup is open, so that a new stamp can only come from closing it.
    lastAttempt = -1000.0f;
    Screen().CloseScreenshotStatusPopup();
    EXPECT_FALSE(Popup().IsActiveSelf());
    // No step runs between the closing and this check, so the game time is the same. It is a
    // double and the stamp a float, hence the cast before comparing for equality.
    EXPECT_EQ(lastAttempt, float(GameTime()));

    UsePlatform(DevicePlatform::Android);
    rig.Host().Gallery().AnswerFalseAlways();
    PressSaveAndWriteThePicture();
    ASSERT_TRUE(StepUntilPopup(5.0));
    EXPECT_EQ(Screen().GetScreenshotMessageTerm(), "ScreenFailed");
    // The first closing left a recent stamp, which could hold back the second attempt, so it is
    // moved into the past again.
    lastAttempt = -1000.0f;
    Screen().CloseScreenshotStatusPopup();
    EXPECT_FALSE(Popup().IsActiveSelf());
    EXPECT_EQ(lastAttempt, float(GameTime()));
}

}  // namespace
