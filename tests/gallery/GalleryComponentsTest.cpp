// The developer screenshot key, the screenshot button and the package's status popup.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GalleryRig.h"
#include "ads/InterstitialAds.h"
#include "gallery/ScreenPopupLocalize.h"
#include "gallery/ScreenshotButton.h"
#include "gallery/ScreenshotsMaker.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/services/Permissions.h"
#include "platform/services/ScreenshotPackage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sound/MyAudioSettings.h"

namespace {

namespace fs = std::filesystem;
using game::ScreenPopupLocalize;
using game::ScreenshotButton;
using game::ScreenshotsMaker;
using game::testing::GalleryRig;
using platform::DevicePlatform;
using platform::GameObject;
using platform::Key;
using platform::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The picture size a PNG file's header gives.
std::pair<int, int> PngSize(const fs::path& file) {
    // A file that cannot be opened leaves the zeros in place, so the size comes out as 0 by 0 and
    // the comparison fails cleanly instead of reading random bytes.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores its numbers with the highest byte first: the bytes 0, 0, 1, 64 give 1 * 256 + 64
    // = 320.
    auto read = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    // The signature takes 8 bytes, and the length and type of the first chunk another 8, so the
    // width starts at byte 16 and the height at byte 20.
    return {read(16), read(20)};
}

// The iterator promises no order, so callers may only rely on the list when it holds at most one
// file.
std::vector<fs::path> PngFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // With an error code the iterator of a folder that does not exist is simply at its end, so the
    // caller gets an empty list instead of an exception.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    return files;
}

class GalleryComponentsTest : public ::testing::Test {
protected:
    // The rig member is built before this body runs, so the host is there to take the texts. The
    // blank at the end of "Saved to " matters: the popup test expects it before the quoted name.
    GalleryComponentsTest() {
        std::string problem;
        rig.Host().Localization().LoadJson(
            nlohmann::json::parse(R"({"format": 1, "languages": ["en"], "terms": {
                "ScreenSuccessed": {"en": "Saved to "},
                "ScreenFailed": {"en": "Not saved"}}})"),
            "test translations", &problem);
    }

    platform::AudioClip& MakeClip(const std::string& name) {
        auto& clip = rig.world.CreateAsset<platform::AudioClip>(name);
        clip.SetSamples(1, 8000, std::vector<float>(800, 0.0f));
        return clip;
    }
    // The component is returned so that a test can still change its fields, such as superSize,
    // before the first key press.
    ScreenshotsMaker& MakeScreenshotKey() {
        auto& maker = rig.world.CreateObject("Maker").AddComponent<ScreenshotsMaker>();
        maker.audioMakeScreenshot = platform::Ref<platform::AudioClip>(&MakeClip("shutter"));
        return maker;
    }
    // The key goes down once and stays down for all the given frames. The last step after the
    // release lets the game see the key up, so the world moves on by frames + 1 steps in total.
    void HoldKey(Key key, int frames) {
        rig.Host().Script().KeyDown(key);
        rig.Host().Script().EndFrame();
        rig.Step(frames);
        rig.Host().Script().KeyUp(key);
        rig.Host().Script().EndFrame();
        rig.Step();
    }
    int SoundsPlayed() { return int(rig.Audio().Played().size()); }

    // A popup with a text, and the package's status popup showing in it.
    ScreenPopupLocalize& MakeStatusPopup() {
        GameObject& popup = rig.world.CreateObject("Popup");
        rig.world.CreateObject("Message", &popup).AddComponent<platform::Text>();
        // Hidden only after its text is in place, so a test that finds the popup active knows that
        // the component under test showed it.
        popup.SetActive(false);
        // The component sits on an object of its own, not on the popup, so hiding the popup leaves
        // it active and still subscribed.
        auto& localize = rig.world.CreateObject("Status").AddComponent<ScreenPopupLocalize>();
        localize.popupScreenshot = platform::Ref<GameObject>(&popup);
        return localize;
    }
    // Walks the root objects itself because GalleryRig::Find returns active objects only, and the
    // popup must also be found while it is hidden. Children such as "Message" are not found here.
    GameObject* Find(const std::string& name) {
        for (GameObject* root : rig.world.RootObjects()) {
            if (root->GetName() == name) {
                return root;
            }
        }
        return nullptr;
    }
    std::string PopupText() {
        return Find("Popup")->GetComponentInChildren<platform::Text>(true)->text;
    }
    platform::ScreenshotPackage& Package() { return rig.Host().Screenshots(); }

    GalleryRig rig;
};

TEST_F(GalleryComponentsTest, TheKeyHeldForManyFramesTakesOnePictureNamedFromScreenAndTime) {
    MakeScreenshotKey();
    // The clock must be set before the key goes down, since the time becomes part of the file
    // name.
    rig.Host().Clock().Set({2024, 3, 3, 21, 7, 5});
    LogCapture log;
    HoldKey(Key::P, 30);
    // Files are written apart from the frames, so the folder may only be read after this wait.
    rig.WriteCaptures();

    // Width and height of the rig's screen, then the clock with each part padded to two digits: 3
    // March, 21:07:05 becomes 20240303210705.
    const fs::path expected = rig.Data() / "90_160_20240303210705.png";
    EXPECT_THAT(PngFilesIn(rig.Data()), ElementsAre(expected));
    EXPECT_THAT(log.Infos(), ElementsAre("Screenshot saved to " + expected.string()));
}

TEST_F(GalleryComponentsTest, SuperSizeMakesThePictureThatManyTimesWiderAndHigher) {
    MakeScreenshotKey().superSize = 2;
    // One frame is enough here; the test above covers a key held for longer.
    HoldKey(Key::P, 1);
    rig.WriteCaptures();
    std::vector<fs::path> files = PngFilesIn(rig.Data());
    // An assert rather than an expect, because files[0] below must not be read from an empty list.
    ASSERT_EQ(files.size(), 1u);
    // The rig's screen is 90 by 160, so a factor of 2 gives 180 by 320.
    EXPECT_EQ(PngSize(files[0]), std::make_pair(180, 320));
}

TEST_F(GalleryComponentsTest, TheKeyPlaysTheSoundOnTheScenesFirstSourceOnlyWhileEffectsAreOn) {
    struct Case {
        const char* name;
        bool withSource;
        bool soundOn;
        int sounds;
    };
    for (const Case& c :
         {Case{"a source, sound on", true, true, 1}, Case{"a source, sound off", true, false, 0},
          Case{"no source", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case has a run of its own, so its files and played sounds start from zero and the
        // counts below need no subtraction.
        GalleryRig run;
        auto& maker = run.world.CreateObject("Maker").AddComponent<ScreenshotsMaker>();
        auto& clip = run.world.CreateAsset<platform::AudioClip>("shutter");
        clip.SetSamples(1, 8000, std::vector<float>(800, 0.0f));
        maker.audioMakeScreenshot = platform::Ref<platform::AudioClip>(&clip);
        // Play on awake is switched off so that the source adds no sound of its own to the count.
        if (c.withSource) {
            run.world.CreateObject("Speaker").AddComponent<platform::AudioSource>().SetPlayOnAwake(
                false);
        }
        game::MyAudioSettings::SetSoundOn(run.world, c.soundOn);
        LogCapture log;
        // HoldKey drives the fixture's rig, not this run, so the press is scripted by hand.
        run.Host().Script().KeyDown(Key::P);
        run.Host().Script().EndFrame();
        run.Step(2);
        run.WriteCaptures();
        // The picture and its log line are expected in all three cases; only the number of sounds
        // depends on the source and the setting.
        EXPECT_EQ(PngFilesIn(run.Data()).size(), 1u);
        EXPECT_EQ(log.Infos().size(), 1u);
        EXPECT_EQ(int(run.Audio().Played().size()), c.sounds);
    }
}

TEST_F(GalleryComponentsTest, ALaterScreenshotKeyRemovesItsOwnObject) {
    ScreenshotsMaker& first = MakeScreenshotKey();
    GameObject& later = rig.world.CreateObject("Later");
    // The second component gives way within this call: no step runs before the check below.
    later.AddComponent<ScreenshotsMaker>();
    EXPECT_TRUE(later.IsDestroyed());
    EXPECT_EQ(ScreenshotsMaker::instance.Get(), &first);
    // With two makers created, one press must still give one picture, which shows that the later
    // one no longer listens to the key.
    HoldKey(Key::P, 1);
    rig.WriteCaptures();
    EXPECT_EQ(PngFilesIn(rig.Data()).size(), 1u);
}

// ---- the screenshot button -------------------------------------------------------------------

class ScreenshotButtonTest : public GalleryComponentsTest {
protected:
    void MakeButton(bool withManager) {
        if (withManager) {
            rig.world.CreateObject("Capture").AddComponent<platform::ScreenshotCaptureManager>();
        }
        GameObject& object = rig.world.CreateObject("BtnCamera");
        // The Button goes on first, since ScreenshotButton binds to the one on its own object.
        button = &object.AddComponent<platform::Button>();
        object.AddComponent<ScreenshotButton>();
        rig.Step();  // the button binds itself on its first frame
        Package().exportSucceeded.Add(rig.listener, [this](const platform::ExportedPicture& p) {
            exported.push_back(p.path.string());
        });
    }
    // The first step draws the frame and takes the capture, the wait puts the file on disk, and
    // the second step delivers the result. When this returns, exported is up to date.
    void Press() {
        button->Press();
        rig.Step();
        rig.WriteCaptures();
        rig.Step();
    }

    platform::Button* button = nullptr;
    std::vector<std::string> exported;
};

TEST_F(ScreenshotButtonTest,
       OnAndroidTheFirstPressAsksForThePermissionAndAPressAfterAllowCaptures) {
    // The rig starts as a desktop, where no permission is asked for, so Android has to be chosen
    // before the press.
    rig.Host().Identity().SetPlatform(DevicePlatform::Android);
    MakeButton(true);
    platform::Permissions& permissions = rig.Host().Permissions();

    Press();
    EXPECT_EQ(permissions.PendingRequest(), platform::Permissions::kWriteExternalStorage);
    EXPECT_THAT(exported, IsEmpty());
    EXPECT_THAT(PngFilesIn(rig.Data()), IsEmpty());

    permissions.AnswerRequest(platform::Permissions::Answer::Allow);
    EXPECT_THAT(exported, IsEmpty());  // the capture waits for the next press
    Press();
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(exported[0]));
}

TEST_F(ScreenshotButtonTest, OnTheDesktopEveryPressCaptures) {
    MakeButton(true);
    Press();
    EXPECT_EQ(exported.size(), 1u);
    EXPECT_TRUE(rig.Host().Permissions().PendingRequest().empty());
}

TEST_F(ScreenshotButtonTest, WithoutACaptureManagerAPressDoesNothing) {
    // Android is chosen on purpose: on the desktop no request would be pending anyway, and the
    // check below would prove nothing.
    rig.Host().Identity().SetPlatform(DevicePlatform::Android);
    MakeButton(false);
    Press();
    EXPECT_TRUE(rig.Host().Permissions().PendingRequest().empty());
    EXPECT_THAT(PngFilesIn(rig.Data()), IsEmpty());
}

TEST_F(ScreenshotButtonTest, TheUserPermissionReadsMinusOneUntilSetAndKeepsWhatIsStored) {
    // Minus one tells "never set" apart from a stored 0.
    EXPECT_EQ(ScreenshotButton::GetUserPermission(rig.world), -1);
    ScreenshotButton::SetUserPermission(rig.world, 1);
    EXPECT_EQ(ScreenshotButton::GetUserPermission(rig.world), 1);
    // Reads the host's settings directly, to show that the value lies under this key. Setting
    // falls back to 0, so a missing entry cannot pass for the stored 1.
    EXPECT_EQ(rig.Setting(ScreenshotButton::sUserPermission), 1);
}

// ---- the package's status popup --------------------------------------------------------------

TEST_F(GalleryComponentsTest, ASuccessfulExportShowsTheTermAndTheProductNameInQuotes) {
    MakeStatusPopup();
    // The event is raised by hand, so no capture runs and x.png need not exist. Its path does not
    // appear in the text; the product name does.
    Package().exportSucceeded.Invoke({90, 160, "x.png"});
    EXPECT_TRUE(Find("Popup")->IsActiveSelf());
    EXPECT_EQ(PopupText(), std::string("Saved to '") + app::GameHost::kProductName + "'");

    // The popup is still open from the success, so this also shows that a later result replaces
    // the text.
    Package().exportFailed.Invoke({90, 160, "x.png"});
    EXPECT_EQ(PopupText(), "Not saved");
}

TEST_F(GalleryComponentsTest, EnablingAgainNeverSubscribesTwiceAndADisabledPopupHearsNothing) {
    ScreenPopupLocalize& localize = MakeStatusPopup();
    // The component is already enabled when it is created. If disabling left the old subscription
    // behind, the two rounds would bring the count to 3 instead of 1.
    localize.SetEnabled(false);
    localize.SetEnabled(true);
    localize.SetEnabled(false);
    localize.SetEnabled(true);
    EXPECT_EQ(Package().exportSucceeded.Count(), 1u);
    EXPECT_EQ(Package().exportFailed.Count(), 1u);

    localize.SetEnabled(false);
    Package().exportSucceeded.Invoke({90, 160, "x.png"});
    EXPECT_FALSE(Find("Popup")->IsActiveSelf());
    EXPECT_EQ(Package().exportSucceeded.Count(), 0u);
}

TEST_F(GalleryComponentsTest, AFolderOrPrefixThatWouldLeaveTheDataFolderIsNamedAndNothingCaptured) {
    struct Case {
        const char* folderName;
        const char* filePrefix;
        const char* named;
    };
    const Case cases[] = {
        {"../Screenshots", "Screenshot_", "the folder \"../Screenshots\""},
        {"/tmp", "Screenshot_", "the folder \"/tmp\""},
        {"Screenshots", "../../Screenshot_", "the file prefix \"../../Screenshot_\""},
        {"Screenshots", "../", "the file prefix \"../\""},
    };
    for (const Case& c : cases) {
        auto& manager =
            rig.world.CreateObject("Capture").AddComponent<platform::ScreenshotCaptureManager>();
        manager.folderName = c.folderName;
        manager.filePrefix = c.filePrefix;
        // A new capture for each case, so that exactly one error is expected and errors of earlier
        // cases do not count.
        LogCapture log;
        manager.Capture();
        rig.Step();
        rig.WriteCaptures();
        EXPECT_THAT(
            log.Errors(),
            ElementsAre(::testing::AllOf(
                ::testing::HasSubstr(std::string("ScreenshotCaptureManager on \"Capture\": ") +
                                     c.named + " would leave the data folder"),
                ::testing::HasSubstr("nothing is captured"))))
            << c.filePrefix;
        // Searches from the parent of the data folder, so a picture written one level too high, as
        // "../Screenshots" would have it, is found as well.
        EXPECT_THAT(PngFilesIn(rig.Data().parent_path()), IsEmpty()) << c.filePrefix;
        // The manager goes before the next case, which builds another object with the same name.
        rig.world.Destroy(manager.GetGameObject());
        rig.Step();
    }
}

TEST_F(GalleryComponentsTest, WithoutThePermissionTheManagerRunsItsPermissionFailureCalls) {
    rig.Host().Identity().SetPlatform(DevicePlatform::Android);
    ScreenPopupLocalize& localize = MakeStatusPopup();
    auto& manager =
        rig.world.CreateObject("Capture").AddComponent<platform::ScreenshotCaptureManager>();
    // The call is stored as data: a target component, the name of its method and an empty argument
    // list.
    manager.onExportFailurePermission.push_back(
        {platform::Ref<platform::Component>(&localize), "ExportFailurePermissionCallback", {}});
    // The failure calls run within Capture itself, so the popup is checked before any step.
    manager.Capture();
    EXPECT_TRUE(Find("Popup")->IsActiveSelf());
    EXPECT_EQ(PopupText(), "Not saved");
    EXPECT_EQ(localize.GetMessageTerm(), "ScreenFailed");
    // A full frame and a wait for files, so a capture that was merely delayed would still show up.
    rig.Step();
    rig.WriteCaptures();
    EXPECT_THAT(PngFilesIn(rig.Data()), IsEmpty());

    // This is a static, which outlives the rig and may hold a value from an earlier test. The
    // reference lets the test reset it and read it again after the popup closes.
    float& lastAttempt = game::InterstitialAds::timestampLastInterstitialShown;
    lastAttempt = -1000.0f;
    localize.CloseScreenshotStatusPopup();
    EXPECT_FALSE(Find("Popup")->IsActiveSelf());
    // Game time is a double; casting it to float gives the same rounding as the stored value, so
    // an exact comparison works. No step has run since the close, so the time has not moved.
    EXPECT_EQ(lastAttempt, float(rig.world.Time().gameTime));  // the interstitial rule was asked
}

}  // namespace
