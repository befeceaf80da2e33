// The runner on a world built by hand: what the app's run loop relies on.

#include "app/Automation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "CallbackFrameBackend.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/LogicOnlyFrameBackend.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/FrameBuffer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/DeviceIdentity.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Wires a world to scripted input without any drawing. A runner writes its events into `script`,
// `input` reads them from there, and `frameBackend` joins `input` to the world's frames. The
// members are declared in the order they need each other: `input` takes the address of `script`,
// and `frameBackend` takes both `world` and `input`, so they are also destroyed before what they
// use.
class AutomationRunnerTest : public ::testing::Test {
protected:
    AutomationRunnerTest() {}

    // Advances the runner before each world step, so a command acts on the frame that follows it.
    // No step comes after the final status, which lets tests count frames exactly. A script that
    // does not end returns `Running` after `maxFrames` steps, so the test fails and does not hang.
    AutomationRunner::Status RunToEnd(AutomationRunner& runner, int maxFrames = 1000) {
        AutomationRunner::Status status;
        while ((status = runner.Advance()) == AutomationRunner::Status::Running &&
               maxFrames-- > 0) {
            world.Step();
        }
        return status;
    }
    AutomationTarget Target() { return AutomationTarget{world, script, {}}; }

    platform::LogCapture log;
    platform::World world;
    platform::ScriptedInputSource script;
    platform::Input input{&script};
    platform::LogicOnlyFrameBackend frameBackend{world, input};
};

TEST_F(AutomationRunnerTest, InputCommandsFeedTheirEventsFrameByFrame) {
    AutomationRunner runner(ParseAutomationScript("key P\ntouch-drag 0 0 30 60 3\n", "s"),
                            Target());
    std::vector<std::string> seen;
    // `Advance` sits in the condition and so feeds the events before `Step` lets the input see
    // them.
    for (int frame = 0; runner.Advance() == AutomationRunner::Status::Running; ++frame) {
        world.Step();
        std::string what;
        if (input.GetKeyDown(platform::Key::P)) {
            what += "P down ";
        }
        if (input.GetKeyUp(platform::Key::P)) {
            what += "P up ";
        }
        for (const platform::Touch& t : input.Touches()) {
            what += fmt::format("touch {} {} {}", int(t.phase), t.position.x, t.position.y);
        }
        seen.push_back(what);
    }
    using platform::TouchPhase;
    // Whole float positions are printed without a decimal point, so integers give the same text
    // here.
    auto touch = [](TouchPhase phase, int x, int y) {
        return fmt::format("touch {} {} {}", int(phase), x, y);
    };
    // The key takes two frames, down and up. The drag over three moves takes five: the start, a
    // third of the way each time (10, 20, then 20, 40, then 30, 60), and the release at the end
    // point.
    EXPECT_THAT(seen,
                ElementsAre("P down ", "P up ", touch(TouchPhase::Began, 0, 0),
                            touch(TouchPhase::Moved, 10, 20), touch(TouchPhase::Moved, 20, 40),
                            touch(TouchPhase::Moved, 30, 60), touch(TouchPhase::Ended, 30, 60)));
}

TEST_F(AutomationRunnerTest, ScreenshotSavesTheNextDrawnFrameThroughTheCaptureService) {
    testing::TempFolder folder;
    platform::ScreenCapture capture(world.GetMainThreadQueue(), folder.Path());
    world.SetService(&capture);
    platform::FrameBuffer frame(4, 2);
    bool drawing = true;
    // This backend has to poll the input itself. It also hands a frame to the capture service, but
    // only while `drawing` holds; the lambda captures by reference, so a later change of the flag
    // reaches it.
    testsupport::CallbackFrameBackend platform(
        world, {.beginFrame = [this] { input.Poll(); },
                .drawFrame =
                    [&] {
                        if (drawing) {
                            frame.Fill({uint8_t(world.Time().frameCount), 0, 0, 255});
                            capture.TakeFrame(frame);
                        }
                    }});

    // Nothing here creates the `shots` folder; saving has to do it.
    std::string shot = (folder / "shots/a.png").string();
    AutomationRunner runner(ParseAutomationScript("wait-frames 1\nscreenshot " + shot + "\n", "s"),
                            Target());
    EXPECT_EQ(RunToEnd(runner), AutomationRunner::Status::Finished);
    // One frame goes to `wait-frames 1` and two to the screenshot.
    EXPECT_EQ(world.Time().frameCount, 3u);  // a frame to draw, one to hear back
    std::string png = testing::ReadText(shot);
    // Guards the `substr` below. A PNG file opens with an eight-byte signature that has the
    // letters PNG in its second to fourth bytes.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // A file in the place of the parent folder makes the save fail on disk, although the frame
    // itself is drawn and captured.
    folder.Write("taken", "a file, not a folder");
    std::string bad = (folder / "taken/b.png").string();
    AutomationRunner failing(ParseAutomationScript("screenshot " + bad + "\n", "s"), Target());
    EXPECT_EQ(RunToEnd(failing), AutomationRunner::Status::Failed);
    // The capture service reports first, then the runner adds the script name, line and command.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Cannot save the screen capture"));
    EXPECT_THAT(log.Errors()[1], HasSubstr("s:1: screenshot: "));

    log.Clear();
    drawing = false;
    // The picture of the first run still lies at this path, so the failure must come from the
    // missing frame and not from looking for the file.
    AutomationRunner undrawn(ParseAutomationScript("screenshot " + shot + "\n", "s"), Target());
    EXPECT_EQ(RunToEnd(undrawn), AutomationRunner::Status::Failed);
    EXPECT_THAT(log.Errors(),
                ElementsAre("s:1: screenshot: no frame was drawn, so nothing was captured"));
}

TEST_F(AutomationRunnerTest, ScreenshotNeedsACaptureService) {
    AutomationRunner runner(ParseAutomationScript("screenshot a.png\n", "s"), Target());
    EXPECT_EQ(RunToEnd(runner), AutomationRunner::Status::Failed);
    EXPECT_THAT(log.Errors(), ElementsAre("s:1: screenshot: this run has no screen capture"));
}

TEST_F(AutomationRunnerTest, PlatformNeedsADeviceIdentityAndSwitchesIt) {
    // A missing service fails the script when the command runs; parsing accepts it. The second
    // runner is a new one because the first has already ended as failed.
    AutomationRunner without(ParseAutomationScript("platform android\n", "s"), Target());
    EXPECT_EQ(RunToEnd(without), AutomationRunner::Status::Failed);
    EXPECT_THAT(log.Errors(), ElementsAre("s:1: platform: this run has no device identity to "
                                          "change"));

    platform::DeviceIdentity identity;
    world.SetService(&identity);
    AutomationRunner runner(ParseAutomationScript("platform android\n", "s"), Target());
    EXPECT_EQ(RunToEnd(runner), AutomationRunner::Status::Finished);
    EXPECT_TRUE(identity.IsAndroid());
}

TEST_F(AutomationRunnerTest, ExpectLogSeesTheGamesLinesNotTheRunnersOwn) {
    // The command's own text contains the words it looks for, so a runner that counted its own
    // lines could satisfy itself.
    AutomationRunner runner(ParseAutomationScript("expect-log Hello there\n", "s"), Target());
    EXPECT_EQ(RunToEnd(runner), AutomationRunner::Status::Failed);

    log.Clear();
    AutomationRunner later(ParseAutomationScript("wait-frames 1\nexpect-log Hello there\n", "s"),
                           Target());
    // Logged after the runner is built but before its first `Advance`: a runner that listened only
    // from that call on would miss the line.
    platform::Log::Info("Hello there, from the game");
    EXPECT_EQ(RunToEnd(later), AutomationRunner::Status::Finished);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(AutomationRunnerTest, StoppingEarlyFailsOnlyWhenCommandsWereLeft) {
    AutomationRunner runner(ParseAutomationScript("wait-frames 5\nquit\n", "s"), Target());
    EXPECT_EQ(runner.Advance(), AutomationRunner::Status::Running);
    runner.StoppedEarly("the game quit");
    EXPECT_EQ(runner.GetStatus(), AutomationRunner::Status::Failed);
    EXPECT_THAT(log.Errors(), ElementsAre("s:2: not reached: the game quit"));

    log.Clear();
    AutomationRunner last(ParseAutomationScript("wait-frames 5\n", "s"), Target());
    EXPECT_EQ(last.Advance(), AutomationRunner::Status::Running);
    // The same unfinished wait is now the last command. Nothing is left after it, so stopping here
    // counts as finished.
    last.StoppedEarly("the game quit");
    EXPECT_EQ(last.GetStatus(), AutomationRunner::Status::Finished);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(AutomationRunnerTest, QuitAsksTheWorldToQuitAndEndsTheScript) {
    AutomationRunner runner(ParseAutomationScript("quit\nwait-frames 3\n", "s"), Target());
    EXPECT_EQ(RunToEnd(runner), AutomationRunner::Status::Finished);
    EXPECT_TRUE(world.IsQuitRequested());
    // The first `Advance` already returns `Finished`, so `RunToEnd` takes no step and the wait
    // after `quit` does not run.
    EXPECT_EQ(world.Time().frameCount, 0u);
}

TEST_F(AutomationRunnerTest, AnInvalidScriptFailsAtOnceWithEveryError) {
    AutomationRunner runner(ParseAutomationScript("fly\nwait-frames 1\nswim\n", "s"), Target());
    EXPECT_EQ(runner.Advance(), AutomationRunner::Status::Failed);
    EXPECT_THAT(log.Errors(),
                ElementsAre("s:1: unknown command \"fly\"", "s:3: unknown command \"swim\""));
    EXPECT_EQ(world.Time().frameCount, 0u);
}

}  // namespace
}  // namespace app
