// The gallery saver: where the picture goes, when the gallery is asked, when the event comes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GalleryRig.h"
#include "platform/base/Log.h"
#include "platform/services/GalleryPlugin.h"

namespace {

namespace fs = std::filesystem;
using game::ScreenshotManager;
using game::testing::GalleryRig;
using platform::DevicePlatform;
using platform::LogCapture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ScreenshotManagerTest : public ::testing::Test {
protected:
    // The task belongs to the rig's listener, so destroying that object ends the save. The save
    // runs up to its first wait within this call, which is why tests can check folders, errors and
    // the counter before any step.
    void StartSave(const std::string& file, const std::string& album, bool callback = true) {
        rig.listener.StartTask("Save", ScreenshotManager::Save(rig.world, file, album, callback));
    }
    platform::GalleryPlugin& Gallery() { return rig.Host().Gallery(); }
    void UseAndroid() { rig.Host().Identity().SetPlatform(DevicePlatform::Android); }

    GalleryRig rig;
};

TEST_F(ScreenshotManagerTest, OnAndroidThePictureLandsInTheAlbumAndThatPathGoesToTheGallery) {
    UseAndroid();
    StartSave("F.png", "A");
    // The album folder already exists before the frame is drawn, so the capture has a place to go.
    EXPECT_TRUE(fs::is_directory(rig.Data() / "A"));
    rig.Step();
    rig.WriteCaptures();
    // The event comes some time after the file, so the test steps on, for at most 2 seconds of
    // game time or about 120 frames.
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.listener.saved.empty(); }, 2.0));

    const std::string path = (rig.Data() / "A" / "F.png").string();
    EXPECT_TRUE(platform::GalleryPlugin::IsCompletePng(path));
    EXPECT_THAT(Gallery().Pictures(), ElementsAre(path));
    EXPECT_THAT(rig.listener.saved, ElementsAre(path));
}

TEST_F(ScreenshotManagerTest, TwoFalseAnswersThenTrueMeanThreeCallsHalfASecondApartAndOneEvent) {
    UseAndroid();
    Gallery().AnswerFalseTimes(2);
    std::vector<double> callTimes;
    StartSave("F.png", "A");
    // The first entry is noted by hand at the start of the save, because the loop below sees only
    // the calls made while it runs. The two it catches bring the list to three.
    callTimes.push_back(rig.world.Time().realTime);
    rig.Step();
    rig.WriteCaptures();
    // Four seconds of frames, while three waits of half a second take about 1.5. The rest leaves
    // room for a wrong fourth call or second event to show.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        const int before = Gallery().CallCount();
        rig.Step();
        if (Gallery().CallCount() > before) {
            callTimes.push_back(rig.world.Time().realTime);
        }
    }
    ASSERT_EQ(callTimes.size(), 3u);
    EXPECT_GE(callTimes[1] - callTimes[0], 0.5);
    EXPECT_GE(callTimes[2] - callTimes[1], 0.5);
    ASSERT_EQ(rig.listener.saved.size(), 1u);
    // The event does not come with the true answer but a further half second after it.
    EXPECT_GE(rig.listener.savedAtRealTime[0] - callTimes[2], 0.5);
}

TEST_F(ScreenshotManagerTest, ElsewhereTheEventComesOnceTheFileIsCompleteWithTheBareName) {
    StartSave("F.png", "A");
    // Not within the starting call: the frame has not even been drawn yet.
    EXPECT_THAT(rig.listener.saved, IsEmpty());
    rig.Step();
    rig.WriteCaptures();
    // The finished file is noticed in the frame after it was written, so one more step is needed
    // before the event.
    rig.Step();
    const std::string path = rig.Data().string() + "/F.png";
    EXPECT_THAT(rig.listener.saved, ElementsAre(path));
    EXPECT_TRUE(platform::GalleryPlugin::IsCompletePng(path));
    // Off Android the album plays no part: no folder is made for it, and the path above does not
    // contain it.
    EXPECT_FALSE(fs::exists(rig.Data() / "A"));
    EXPECT_EQ(Gallery().CallCount(), 0);
}

TEST_F(ScreenshotManagerTest, WithoutCallbackThePictureIsSavedAndRegisteredButNoEventComes) {
    UseAndroid();
    StartSave("F.png", "A", false);
    rig.Step();
    rig.WriteCaptures();
    // With no event to wait for, the picture's arrival in the gallery serves as the sign of
    // progress.
    ASSERT_TRUE(rig.StepUntil([&] { return !Gallery().Pictures().empty(); }, 2.0));
    // One second is longer than the half second that separates the gallery's answer from the
    // event, so a wrong event would have come by now.
    rig.Step(60);
    EXPECT_THAT(rig.listener.saved, IsEmpty());
    EXPECT_EQ(rig.Find("Screenshot"), nullptr);
}

TEST_F(ScreenshotManagerTest, EverySaveCountsOneMoreWhateverItsOutcome) {
    UseAndroid();
    // No save can succeed here, and no step runs between them, so the count must go up as each
    // save starts, not when it ends.
    Gallery().AnswerFalseAlways();
    for (int i = 0; i < 10; ++i) {
        // Built with append: g++ 12 at -O3 warns falsely about "literal" + std::string.
        std::string name = "F";
        name.append(std::to_string(i)).append(".png");
        StartSave(name, "A");
    }
    EXPECT_EQ(rig.Setting(ScreenshotManager::kScreenShotNumberKey), 10);
    EXPECT_EQ(ScreenshotManager::GetScreenShotNumber(rig.world), 10);
}

TEST_F(ScreenshotManagerTest, TheHostObjectLivesExactlyAsLongAsTheSave) {
    UseAndroid();
    StartSave("F.png", "A");
    EXPECT_NE(rig.Find("Screenshot"), nullptr);
    rig.Step();
    rig.WriteCaptures();
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.listener.saved.empty(); }, 2.0));
    // The host object is removed after the event, so it gets one more frame to go.
    rig.Step();
    EXPECT_EQ(rig.Find("Screenshot"), nullptr);

    // A save whose caller goes takes its host object along.
    Gallery().AnswerFalseAlways();
    // The gallery now always refuses, so this save cannot finish by itself; only the end of its
    // caller can remove the host object.
    StartSave("G.png", "A");
    ASSERT_NE(rig.Find("Screenshot"), nullptr);
    // The listener goes with its object, so nothing after this line uses it.
    rig.world.Destroy(rig.listener.GetGameObject());
    rig.Step();
    EXPECT_EQ(rig.Find("Screenshot"), nullptr);
}

TEST_F(ScreenshotManagerTest, NamesThatWouldLeaveTheDataFolderAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        DevicePlatform platform;
        const char* file;
        const char* album;
        const char* named;
    };
    // Used twice: as the absolute path of the second case and as the file that must not exist at
    // the end. The first case's "../outside.png" leads to the same place.
    const std::string outside = (rig.Data().parent_path() / "outside.png").string();
    // Album names are tried on Android only, where the album is part of the path. "A/../../B"
    // starts inside the data folder, but its second step up leaves it.
    for (const Case& c : {
             Case{DevicePlatform::Desktop, "../outside.png", "A", "../outside.png"},
             Case{DevicePlatform::Desktop, outside.c_str(), "A", outside.c_str()},
             Case{DevicePlatform::Android, "F.png", "..", ".."},
             Case{DevicePlatform::Android, "F.png", "A/../../B", "A/../../B"},
             Case{DevicePlatform::Android, "F.png", "/tmp/album", "/tmp/album"},
             Case{DevicePlatform::Android, "../F.png", "A", "../F.png"},
         }) {
        SCOPED_TRACE(std::string(c.file) + " in " + c.album);
        rig.Host().Identity().SetPlatform(c.platform);
        LogCapture log;
        StartSave(c.file, c.album);
        // The error is there right after the start, before any frame, and quotes whichever of the
        // two names was refused.
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(std::string("\"") + c.named +
                                                        "\" would leave the data folder")));
        EXPECT_EQ(rig.Find("Screenshot"), nullptr);
        rig.Step();
        rig.WriteCaptures();
        rig.Step();
        EXPECT_THAT(rig.listener.saved, IsEmpty());
    }
    EXPECT_FALSE(fs::exists(outside));
    // A refused save does not count, unlike one that starts and then fails at the gallery.
    EXPECT_EQ(rig.Setting(ScreenshotManager::kScreenShotNumberKey), 0);
}

TEST_F(ScreenshotManagerTest, SaveExistingWritesTheBytesAsAPngFileAndOnAndroidRegistersIt) {
    // A whole picture's bytes: the gallery takes only complete PNG files.
    rig.Step();
    // This capture bypasses the manager, so it adds nothing to the screenshot number checked at
    // the end.
    rig.world.GetService<platform::ScreenCapture>().Capture("source.png");
    rig.Step();
    rig.WriteCaptures();
    const std::string source = testsupport::ReadFile(rig.Data() / "source.png");
    const std::vector<uint8_t> bytes(source.begin(), source.end());

    for (DevicePlatform platform : {DevicePlatform::Desktop, DevicePlatform::Android}) {
        SCOPED_TRACE(platform::DevicePlatformName(platform));
        // Cleared for each platform, so that the wait below cannot end on the path left by the
        // previous turn.
        rig.listener.images.clear();
        rig.Host().Identity().SetPlatform(platform);
        // Different names, Fd and Fa, keep the second turn from finding the first turn's file. The
        // manager adds ".png" itself.
        const std::string name =
            std::string("F") + (platform == DevicePlatform::Android ? "a" : "d");
        rig.listener.StartTask("SaveExisting",
                               ScreenshotManager::SaveExisting(rig.world, bytes, name, true));
        ASSERT_TRUE(rig.StepUntil([&] { return !rig.listener.images.empty(); }, 2.0));
        const std::string path = rig.Data().string() + "/" + name + ".png";
        EXPECT_THAT(rig.listener.images, ElementsAre(path));
        EXPECT_EQ(testsupport::ReadFile(path), source);
    }
    // Both turns wrote a file, but only the Android one was registered.
    EXPECT_THAT(Gallery().Pictures(), ElementsAre(rig.Data().string() + "/Fa.png"));
    EXPECT_EQ(rig.Setting(ScreenshotManager::kScreenShotNumberKey), 0);
}

TEST_F(ScreenshotManagerTest, WaitCountsRealTimeSoAPausedGameStillWaitsHalfASecond) {
    // With a time scale of 0 game time stands still. StepUntil measures its limit in game time and
    // would never give up, so the loop below counts frames instead.
    rig.world.SetTimeScale(0.0);
    const double start = rig.world.Time().realTime;
    platform::TaskRef wait =
        rig.listener.StartTask("Wait", ScreenshotManager::Wait(rig.world, 0.5f));
    int frames = 0;
    while (wait.IsRunning() && frames < 120) {
        rig.Step();
        ++frames;
    }
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_GE(rig.world.Time().realTime - start, 0.5);
    // Half a second is 30 frames. The margin of one and a half frames accepts an end at frame 31,
    // about 0.517 seconds, but not at frame 32.
    EXPECT_LT(rig.world.Time().realTime - start, 0.5 + 1.5 / 60.0);
}

}  // namespace
