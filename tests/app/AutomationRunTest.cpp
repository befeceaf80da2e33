// Headless runs of the app with automation scripts against the test content in data/game: a
// canvas with buttons bound to a ClickCounter, a covered button, a disabled and a hidden one,
// and a Heartbeat.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/App.h"
#include "app/AppOptions.h"
#include "platform/base/Log.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ReadJson;
using testing::TestData;

// Runs the whole app inside the test process, so its log lines can be checked directly. One test
// may call Run several times: each run loads the scene anew, but the data folder, and with it the
// saved settings, carries over, and the log keeps growing until it is cleared.
class AutomationRunTest : public ::testing::Test {
protected:
    // Runs the app on data/game's Menu scene with `scriptText` as its script ("$OUT" in it
    // stands for this test's folder). Returns the exit code.
    int Run(std::string scriptText, std::vector<std::string> moreArguments = {}) {
        // Replaces one mark at a time until none is left; 4 is the length of the mark.
        for (size_t at; (at = scriptText.find("$OUT")) != std::string::npos;) {
            scriptText.replace(at, 4, folder.Path().string());
        }
        // Kept in a member because the expected error texts begin with this path.
        scriptFile = folder.Write("test.script", scriptText).string();
        std::vector<std::string> arguments = {
            "dressup",  "--headless", "--content",  TestData("game").string(),
            "--scene",  "Menu",       "--data-dir", (folder / "data").string(),
            "--script", scriptFile};
        arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
        // The pointers lead into the strings of `arguments`, so that vector must not change from
        // here until parsing is done.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        AppOptions options;
        // A value here means the command line alone decided the outcome and the app is not to run;
        // otherwise the options are filled in.
        if (std::optional<int> exitCode =
                ParseCommandLine(int(argv.size()), argv.data(), options)) {
            return *exitCode;
        }
        return RunApp(options);
    }

    // The value of a field of the first component of that class on a root object of a dump.
    static nlohmann::json FieldOf(const nlohmann::json& dump, const std::string& object,
                                  const std::string& cls, const std::string& field) {
        // Only root objects are searched, not their children. The field itself must be in the
        // dump, since reading a const JSON object does not add a missing key.
        for (const nlohmann::json& root : dump["objects"]) {
            if (root["name"] == object) {
                for (const nlohmann::json& component : root["components"]) {
                    if (component["class"] == cls) {
                        return component["fields"][field]["value"];
                    }
                }
            }
        }
        // Marks the test as failed but does not stop it. In Clicks, turning the null returned here
        // into an int throws, which ends the test.
        ADD_FAILURE() << "no " << cls << " on a root named " << object;
        return nullptr;
    }
    int Clicks(const std::string& dumpName) {
        return FieldOf(ReadJson(folder / dumpName), "Counter", "ClickCounter", "clicks").get<int>();
    }

    platform::LogCapture log;
    testing::TempFolder folder;
    std::string scriptFile;
};

TEST_F(AutomationRunTest, PressesAButtonByNameThroughThePointerAndQuits) {
    // The last command names an object that does not exist, so the run could only exit with 0 if
    // quit ended the script before it.
    int exitCode =
        Run("wait-frames 2\n"
            "press PlayButton\n"
            "press PlayButton\n"
            "expect-log Play pressed 2 on \"Counter\"\n"
            "dump $OUT/dump.json\n"
            "quit\n"
            "press NeverReached\n");
    EXPECT_EQ(exitCode, 0);
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_TRUE(log.Contains("Play pressed 1 on \"Counter\""));
    // The checks, the dump and the quit take no frames, which leaves 2 + 2 * 2 = 6 for the count
    // below.
    EXPECT_EQ(Clicks("dump.json"), 2);
    // Two frames of waiting, then a press is a frame down and a frame up.
    EXPECT_TRUE(log.Contains("Stopped after 6 frames"));
}

TEST_F(AutomationRunTest, ACoveredButtonIsNotPressedTheCoverGetsThePress) {
    // Being covered is reported in the log but is not a failure: the script goes on to its dump
    // and the exit code is 0.
    EXPECT_EQ(Run("press LockedButton\ndump $OUT/dump.json\n"), 0);
    EXPECT_EQ(Clicks("dump.json"), 0);
    EXPECT_TRUE(log.Contains("\"LockedButton\" is covered at (500, 150) by \"Lock\""));
}

TEST_F(AutomationRunTest, TapsAndDragsArePointerInputAtScreenPixels) {
    struct Case {
        const char* line;
        int clicks;  // PlayButton covers x 100..300, y 100..200
    };
    // A click needs both the press and the release on the button. The drag from (110, 110) to
    // (290, 190) begins and ends inside it and so clicks, however far it moved; the last two have
    // one end at y 600, outside it.
    const Case cases[] = {
        {"tap 200 150", 1},
        {"touch-tap 200 150", 1},
        {"tap 50 50", 0},
        {"touch-tap 500 150", 0},  // the cover over LockedButton
        {"drag 110 110 290 190 4", 1},
        {"touch-drag 110 110 290 190 4", 1},
        {"touch-drag 150 150 150 600 4", 0},  // released off the button
        {"drag 150 600 150 150 4", 0},        // pressed off the button
    };
    for (const Case& c : cases) {
        log.Clear();
        // Each run starts with a counter of zero and overwrites the dump, so the cases do not add
        // up.
        EXPECT_EQ(Run(std::string(c.line) + "\ndump $OUT/dump.json\n"), 0) << c.line;
        EXPECT_EQ(Clicks("dump.json"), c.clicks) << c.line;
    }
}

TEST_F(AutomationRunTest, AFailingCommandStopsTheRunWithFileAndLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each text starts with the name of the command that failed. The object checks tell three
    // states apart: active, inactive and absent.
    const Case cases[] = {
        {"press DisabledButton", "press: the button \"DisabledButton\" is not interactable"},
        {"press HiddenButton", "press: \"HiddenButton\" is inactive"},
        {"press Nobody", "press: there is no object named \"Nobody\""},
        {"press Counter", "press: \"Counter\" has no Button"},
        {"expect-log Nothing like this",
         "expect-log: no log line so far contains \"Nothing like this\""},
        {"expect-object Badge active", "expect-object: \"Badge\" is inactive"},
        {"expect-object PlayButton inactive", "expect-object: \"PlayButton\" is active"},
        {"expect-object Pulse absent", "expect-object: \"Pulse\" is in the scene"},
        {"expect-object Ghost", "expect-object: there is no object named \"Ghost\""},
        {"expect-scene Other", "expect-scene: the scene is \"Menu\", not \"Other\""},
        {"safe-area 0 0 2000 100",
         "safe-area: the area does not fit the screen of 1080 x 1920 pixels"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The command under test is the second line, hence the \":2:\" below. The dump after it
        // would leave a file behind if the script went on.
        int exitCode = Run(std::string("wait-frames 1\n") + c.line + "\ndump $OUT/after.json\n");
        EXPECT_EQ(exitCode, 1) << c.line;
        // Exactly one error is allowed, so the failure may not be reported twice or bring others
        // with it.
        EXPECT_THAT(log.Errors(), ElementsAre(scriptFile + ":2: " + c.error)) << c.line;
        EXPECT_FALSE(std::filesystem::exists(folder / "after.json")) << c.line;
    }
}

TEST_F(AutomationRunTest, PassingExpectationsLetTheRunGoOn) {
    // Without a state the check asks only that the object exists, so it passes for Badge even
    // though Badge is inactive, as the next line confirms.
    EXPECT_EQ(Run("expect-object Badge\n"
                  "expect-object Badge inactive\n"
                  "expect-object PlayButton active\n"
                  "expect-object Ghost absent\n"
                  "expect-scene Menu\n"
                  "wait-seconds 0.6\n"
                  "expect-log Pulse 1 on \"Pulse\"\n"),
              0);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(AutomationRunTest, SettingsAreSetBeforeTheSceneAndCheckedDuringTheRun) {
    // The music value is set and read back before the first frame, the sound value after it. The
    // negative number shows that the sign survives both the script and the saved file.
    EXPECT_EQ(Run("set-setting audio.music 40\n"
                  "expect-setting audio.music 40\n"
                  "expect-setting audio.sound absent\n"
                  "wait-frames 1\n"
                  "set-setting audio.sound -3\n"
                  "expect-setting audio.sound -3\n"),
              0);
    EXPECT_THAT(log.Errors(), IsEmpty());
    // The last change of the run is saved when it ends.
    const std::string saved = testing::ReadText(folder / "data" / "settings.json");
    EXPECT_THAT(saved, HasSubstr("\"audio.sound\": -3"));

    struct Case {
        const char* line;
        const char* error;
    };
    // None of these scripts sets anything. The 40 they find was saved by the run above, in the
    // same data folder.
    const Case failures[] = {
        {"expect-setting audio.music 41", ":1: expect-setting: \"audio.music\" is 40, not 41"},
        {"expect-setting audio.music absent", ":1: expect-setting: \"audio.music\" is set, to 40"},
        {"expect-setting volume 1", ":1: expect-setting: \"volume\" is not set"},
    };
    for (const Case& c : failures) {
        log.Clear();
        EXPECT_EQ(Run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_THAT(log.Errors(), ElementsAre(scriptFile + c.error)) << c.line;
    }
}

TEST_F(AutomationRunTest, ABadScriptLineFailsBeforeTheGameRuns) {
    // The whole script is parsed before anything runs, so both bad lines are reported at once and
    // the valid first line is not carried out.
    EXPECT_EQ(Run("wait-frames 1\npres PlayButton\nwait-frames x\n"), 1);
    EXPECT_THAT(log.Errors(),
                ElementsAre(scriptFile + ":2: unknown command \"pres\"",
                            HasSubstr(scriptFile + ":3: wait-frames: \"x\" is not a whole")));
    // A run that entered its frame loop would have logged this when it ended.
    EXPECT_FALSE(log.Contains("Stopped after"));
}

TEST_F(AutomationRunTest, WaitsCountFramesAndGameTimeOfTheFixedFrameDuration) {
    // Three frames, then 1 s at 0.1 s a frame, which is ten more: 13 frames and 1.3 s. Waiting for
    // 0 seconds takes no frame, so the second dump shows 13 again.
    EXPECT_EQ(Run("wait-frames 3\nwait-seconds 1\ndump $OUT/a.json\nwait-seconds 0\n"
                  "dump $OUT/b.json\n",
                  {"--fixed-dt", "0.1"}),
              0);
    nlohmann::json a = ReadJson(folder / "a.json");
    EXPECT_EQ(a["frame"], 13);
    // Adding 0.1 over and over is not exact in binary, so the time is compared with a small
    // tolerance.
    EXPECT_NEAR(a["gameTime"].get<double>(), 1.3, 1e-9);
    EXPECT_EQ(ReadJson(folder / "b.json")["frame"], 13);
    EXPECT_TRUE(log.Contains("Stopped after 13 frames"));
}

TEST_F(AutomationRunTest, ScreenAndPlatformCommandsChangeWhatTheGameSees) {
    // The first dump comes before any change and shows the platform from the command line and the
    // default screen. The frame waited after the changes lets the canvas take its new size before
    // the press. The safe area ends at 40 + 1200 = 1240, within the height of 1280.
    EXPECT_EQ(Run("dump $OUT/before.json\n"
                  "platform ios\n"
                  "screen 720 1280\n"
                  "safe-area 0 40 720 1200\n"
                  "wait-frames 1\n"
                  "press PlayButton\n"
                  "dump $OUT/after.json\n",
                  {"--platform", "android"}),
              0);
    nlohmann::json before = ReadJson(folder / "before.json");
    EXPECT_EQ(before["platform"], "android");
    EXPECT_EQ(before["screen"]["width"], 1080);
    nlohmann::json after = ReadJson(folder / "after.json");
    EXPECT_EQ(after["platform"], "ios");
    EXPECT_EQ(after["screen"]["width"], 720);
    EXPECT_EQ(after["screen"]["height"], 1280);
    EXPECT_EQ(after["screen"]["safeArea"], nlohmann::json::parse("[0.0, 40.0, 720.0, 1200.0]"));
    // The canvas covers the new screen; the button, anchored bottom-left, is still pressed.
    EXPECT_EQ(after["objects"][0]["position"], nlohmann::json::parse("[360.0, 640.0, 0.0]"));
    EXPECT_EQ(Clicks("after.json"), 1);
}

TEST_F(AutomationRunTest, AFrameLimitThatCutsTheScriptShortFailsTheRun) {
    EXPECT_EQ(Run("wait-frames 10\nexpect-scene Menu\n", {"--frames", "5"}), 1);
    EXPECT_THAT(log.Errors(),
                ElementsAre(scriptFile + ":2: not reached: the run reached its limit of 5 frames"));
    // Ending inside the last command is not a failure.
    log.Clear();
    // The wait got only five of its ten frames, but no command was left after it, so the run still
    // passes.
    EXPECT_EQ(Run("wait-frames 10\n", {"--frames", "5"}), 0);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(AutomationRunTest, TheLogFileGetsTheRunsLines) {
    // The file lies beside the data folder, and it is read only after the run has returned.
    std::filesystem::path logFile = folder / "run.log";
    EXPECT_EQ(Run("press PlayButton\n", {"--log", logFile.string()}), 0);
    EXPECT_THAT(testing::ReadText(logFile), HasSubstr("Play pressed 1 on \"Counter\""));
}

// The real program, as scenario scripts and designers run it.
TEST_F(AutomationRunTest, TheProgramExitsWithOneWhenTheScriptFails) {
    std::string script =
        folder.Write("fail.script", "wait-frames 1\npress DisabledButton\n").string();
    std::string output = (folder / "out.txt").string();
    // Both output streams go to one file, so the check below does not depend on which of them
    // carries the error.
    std::string command = std::string(DRESSUP_APP_PATH) + " --headless --content " +
                          TestData("game").string() + " --scene Menu --data-dir " +
                          (folder / "data").string() + " --script " + script + " > " + output +
                          " 2>&1";
    int status = std::system(command.c_str());
    // The exit code has a meaning only if the program ended by itself and was not killed by a
    // signal, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(testing::ReadText(output),
                HasSubstr(script + ":2: press: the button \"DisabledButton\" is not interactable"));
}

}  // namespace
}  // namespace app
