/*
 * Feeds script text to the automation script parser and checks the commands, line numbers and
 * error texts that come back. Single lines go through ParseOne, which expects a clean parse into
 * one command. Built-in commands are then checked by their kind and fields, and service commands
 * by their name and arguments or by what they change when RunService runs them on a World. Bad
 * lines are checked by file, line and message, and the last test loads scripts from disk. The
 * tests share no state: each builds its own scripts, worlds and folders.
 */
#include "app/AutomationScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "platform/core/World.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/LocalClock.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Treats `line` as a whole script. The checks are EXPECT because ASSERT returns without a value
// and cannot be used in a function that returns one. After a failed parse the caller therefore
// gets a default command, and front() is not called on an empty list.
ScriptCommand ParseOne(const std::string& line) {
    AutomationScript script = ParseAutomationScript(line, "one.txt");
    EXPECT_THAT(script.errors, IsEmpty()) << line;
    EXPECT_THAT(script.commands, SizeIs(1)) << line;
    return script.commands.empty() ? ScriptCommand{} : script.commands.front();
}

// Runs a parsed service command on `world`; what went wrong, or empty.
std::string RunService(const ScriptCommand& command, platform::World& world) {
    // A null `service` marks a command that is not a service command. The text returned for it is
    // not empty, so a caller that expects an empty result fails too, and null is not dereferenced.
    EXPECT_NE(command.service, nullptr) << command.source;
    return command.service != nullptr ? command.service->run(world, command.arguments).problem
                                      : "not a service command";
}

TEST(AutomationScriptTest, ReadsEveryCommandWithItsArguments) {
    ScriptCommand c = ParseOne("wait-frames 12");
    EXPECT_EQ(c.kind, ScriptCommandKind::WaitFrames);
    EXPECT_EQ(c.frames, 12);

    c = ParseOne("wait-seconds 0.25");
    EXPECT_EQ(c.kind, ScriptCommandKind::WaitSeconds);
    EXPECT_DOUBLE_EQ(c.seconds, 0.25);

    // The quotes keep the space inside one argument and are not part of the stored text.
    c = ParseOne("press \"Play Button\"");
    EXPECT_EQ(c.kind, ScriptCommandKind::Press);
    EXPECT_EQ(c.text, "Play Button");

    // The numbers are taken in pairs: 10 and 20.5 become `from`, -30 and 40 become `to`, and the 6
    // left over is the frame count. Negative and fractional coordinates are allowed.
    c = ParseOne("touch-drag 10 20.5 -30 40 6");
    EXPECT_EQ(c.kind, ScriptCommandKind::TouchDrag);
    EXPECT_EQ(c.from, glm::vec2(10, 20.5f));
    EXPECT_EQ(c.to, glm::vec2(-30, 40));
    EXPECT_EQ(c.frames, 6);

    c = ParseOne("tap 540 960");
    EXPECT_EQ(c.kind, ScriptCommandKind::Tap);
    EXPECT_EQ(c.from, glm::vec2(540, 960));

    // The key name is found although it is written in lower case.
    c = ParseOne("key escape");
    EXPECT_EQ(c.kind, ScriptCommandKind::Key);
    EXPECT_EQ(c.key, platform::Key::Escape);

    // The size has no field of its own: it is kept in `from`, width first.
    c = ParseOne("screen 720 1280");
    EXPECT_EQ(c.from, glm::vec2(720, 1280));

    // Both pairs are stored as written. `to` is (720, 1200), not the first pair plus the second,
    // which would be (720, 1240).
    c = ParseOne("safe-area 0 40 720 1200");
    EXPECT_EQ(c.kind, ScriptCommandKind::SafeArea);
    EXPECT_EQ(c.from, glm::vec2(0, 40));
    EXPECT_EQ(c.to, glm::vec2(720, 1200));

    // Service commands share one kind, so only running this one shows its effect. The command gets
    // just the world and its arguments, so the identity has to be attached to that world first.
    // The attachment is declared last and so is destroyed before the two objects it refers to.
    c = ParseOne("platform iOS");
    EXPECT_EQ(c.kind, ScriptCommandKind::Service);
    platform::World world;
    platform::DeviceIdentity identity;
    platform::ServiceAttachment attachedIdentity(world, identity);
    EXPECT_TRUE(RunService(c, world).empty());
    EXPECT_TRUE(identity.IsIOS());

    c = ParseOne("web-answer https://example.com/more.txt \"https://example.com/a b\"");
    EXPECT_EQ(c.kind, ScriptCommandKind::Service);
    EXPECT_EQ(c.service->name, "web-answer");
    EXPECT_THAT(c.arguments,
                ElementsAre("https://example.com/more.txt", "https://example.com/a b"));

    c = ParseOne("expect-object Badge inactive");
    EXPECT_EQ(c.text, "Badge");
    EXPECT_EQ(c.state, ExpectedObjectState::Inactive);
    // The state word is optional, and leaving it out asks only that the object exists.
    EXPECT_EQ(ParseOne("expect-object Badge").state, ExpectedObjectState::Exists);
    EXPECT_EQ(ParseOne("expect-object Badge absent").state, ExpectedObjectState::Absent);

    c = ParseOne("dump \"out dir/scene.json\"");
    EXPECT_EQ(c.kind, ScriptCommandKind::Dump);
    EXPECT_EQ(c.text, "out dir/scene.json");

    c = ParseOne("set-setting \"group index\" -1");
    EXPECT_EQ(c.kind, ScriptCommandKind::SetSetting);
    EXPECT_EQ(c.text, "group index");
    EXPECT_EQ(c.settingValue, -1);
    c = ParseOne("expect-setting FirstLaunch 1");
    EXPECT_EQ(c.kind, ScriptCommandKind::ExpectSetting);
    EXPECT_EQ(c.settingValue, 1);
    // `absent` becomes an empty optional, so it stays distinct from a setting that holds 0. Only
    // expect-setting takes the word; set-setting refuses it, as the table of bad lines shows.
    EXPECT_EQ(ParseOne("expect-setting FirstLaunch absent").settingValue, std::nullopt);

    EXPECT_EQ(ParseOne("quit").kind, ScriptCommandKind::Quit);
}

TEST(AutomationScriptTest, ReadsThePhoneServiceCommands) {
    ScriptCommand c = ParseOne("clock 2024-03-05T07:08:09");
    EXPECT_EQ(c.kind, ScriptCommandKind::Service);
    platform::World world;
    platform::LocalClock clock(world.Time());
    platform::ServiceAttachment attachedClock(world, clock);
    EXPECT_TRUE(RunService(c, world).empty());
    // No frame is stepped between running the command and reading the clock, so the time can be
    // compared to the second.
    EXPECT_EQ(clock.Now(), (platform::LocalDateTime{2024, 3, 5, 7, 8, 9}));

    // The number belongs to `false` alone; `normal` and `never` stand without one, and `never 2`
    // is an error.
    c = ParseOne("gallery-plugin false 3");
    EXPECT_EQ(c.kind, ScriptCommandKind::Service);
    EXPECT_EQ(c.service->name, "gallery-plugin");
    EXPECT_THAT(c.arguments, ElementsAre("false", "3"));
    EXPECT_THAT(ParseOne("gallery-plugin never").arguments, ElementsAre("never"));
    EXPECT_THAT(ParseOne("gallery-plugin normal").arguments, ElementsAre("normal"));

    c = ParseOne("permission-dialog allow");
    EXPECT_EQ(c.service->name, "permission-dialog");
    EXPECT_THAT(c.arguments, ElementsAre("allow"));
    EXPECT_THAT(ParseOne("permission-dialog deny").arguments, ElementsAre("deny"));
    EXPECT_EQ(ParseOne("wait-captures").service->name, "wait-captures");
}

TEST(AutomationScriptTest, ExpectLogTakesTheRestOfTheLineAsItIs) {
    // Spaces before the command, after it and at the end of the line are dropped. The rest is not
    // split into words, so its quotes and the # stay in the text.
    ScriptCommand c = ParseOne("  expect-log   Heartbeat 1 on \"Pulse\" # not a comment  ");
    EXPECT_EQ(c.kind, ScriptCommandKind::ExpectLog);
    EXPECT_EQ(c.text, "Heartbeat 1 on \"Pulse\" # not a comment");
}

TEST(AutomationScriptTest, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    AutomationScript script = ParseAutomationScript(
        "# setup\n\n   \nwait-frames 2   # settle\r\npress \"Say \\\"hi\\\" # now\"\n", "s.txt");
    // ASSERT rather than EXPECT, because the commands are indexed below.
    ASSERT_THAT(script.errors, IsEmpty());
    ASSERT_THAT(script.commands, SizeIs(2));
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[0].frames, 2);
    EXPECT_EQ(script.commands[1].line, 5);
    EXPECT_EQ(script.commands[1].text, "Say \"hi\" # now");
    EXPECT_EQ(script.Where(script.commands[1]), "s.txt:5");
}

TEST(AutomationScriptTest, ABadLineIsReportedWithFileLineAndUsage) {
    struct Case {
        const char* line;
        const char* message;  // after "bad.txt:2: "
    };
    // Some values have the right form but are out of range: 1e40 is above the largest float, about
    // 3.4e38, February has no day 30, and 3000000000 is above 2147483647. Messages are matched as
    // a part of the error, so a case may leave out the usage text at its end.
    const Case cases[] = {
        {"presss Play", "unknown command \"presss\""},
        {"wait-frames", "wait-frames: expected 1 argument, got 0 (usage: wait-frames N)"},
        {"wait-frames 0", "wait-frames: \"0\" is not a whole number of frames above 0"},
        {"wait-frames 2.5", "wait-frames: \"2.5\" is not a whole number of frames above 0"},
        {"wait-seconds -1", "wait-seconds: \"-1\" is not a number of seconds, 0 or more"},
        {"wait-seconds nan", "wait-seconds: \"nan\" is not a number of seconds"},
        {"tap 10", "tap: expected 2 arguments, got 1 (usage: tap X Y)"},
        {"tap 10 ten", "tap: \"ten\" is not a number (usage: tap X Y)"},
        {"tap 10 1e40", "tap: \"1e40\" is not a number"},
        {"drag 0 0 10 10 0", "drag: \"0\" is not a whole number of frames above 0"},
        {"key Hyper", "key: there is no key named \"Hyper\""},
        {"screen 0 1920", "screen: \"0\" is not a width in whole pixels above 0"},
        {"safe-area 0 -5 100 100", "safe-area: \"-5\" is not a number of 0 or more"},
        {"platform windows", "platform: there is no platform named \"windows\""},
        {"web-answer https://example.com/more.txt", "web-answer: expected 2 arguments, got 1"},
        {"expect-object A visible", "expect-object: \"visible\" is not active, inactive or absent"},
        {"expect-object A b c", "expect-object: expected at most 2 arguments, got 3"},
        {"expect-log", "expect-log: expected 1 argument, got 0"},
        {"press \"Play", "a quoted word is not closed"},
        {"press \"Play\"now", "a quoted word must be followed by a space"},
        {"press \"\"", "press: the name is empty"},
        {"quit now", "quit: expected 0 arguments, got 1 (usage: quit)"},
        {"clock 2024-02-30T10:00:00", "clock: \"2024-02-30T10:00:00\" is not a date and time"},
        {"clock tomorrow",
         "clock: \"tomorrow\" is not a date and time such as 2024-03-05T07:08:09"},
        {"gallery-plugin false", "gallery-plugin: expected normal, never, or false and a number"},
        {"gallery-plugin false 0",
         "gallery-plugin: \"0\" is not a whole number of answers above 0"},
        {"gallery-plugin sometimes", "gallery-plugin: expected normal, never, or false"},
        {"gallery-plugin never 2", "gallery-plugin: expected normal, never, or false"},
        {"permission-dialog maybe", "permission-dialog: \"maybe\" is not allow or deny"},
        {"wait-captures 2", "wait-captures: expected 0 arguments, got 1"},
        {"set-setting muz",
         "set-setting: expected 2 arguments, got 1 (usage: set-setting KEY "
         "VALUE)"},
        {"set-setting muz absent",
         "set-setting: \"absent\" is not a whole number from "
         "-2147483648 to 2147483647"},
        {"set-setting muz 2.5", "set-setting: \"2.5\" is not a whole number"},
        {"set-setting muz 3000000000", "set-setting: \"3000000000\" is not a whole number"},
        {"expect-setting muz on", "expect-setting: \"on\" is not a whole number"},
        {"expect-setting \"\" 1", "expect-setting: the key is empty"},
    };
    for (const Case& c : cases) {
        AutomationScript script =
            ParseAutomationScript(std::string("wait-frames 1\n") + c.line + "\nquit", "bad.txt");
        // Stops the test when the count is wrong, since errors[0] is read next.
        ASSERT_THAT(script.errors, SizeIs(1)) << c.line;
        EXPECT_THAT(script.errors[0], HasSubstr(std::string("bad.txt:2: ") + c.message)) << c.line;
        EXPECT_FALSE(script.IsValid());
    }
}

TEST(AutomationScriptTest, EveryBadLineIsReportedNotOnlyTheFirst) {
    AutomationScript script = ParseAutomationScript("jump\nwait-frames 1\nfly\n", "s.txt");
    EXPECT_THAT(script.errors, ElementsAre("s.txt:1: unknown command \"jump\"",
                                           "s.txt:3: unknown command \"fly\""));
}

TEST(AutomationScriptTest, AFileThatCannotBeReadIsOneError) {
    testing::TempFolder folder;
    AutomationScript missing = LoadAutomationScript(folder / "missing.txt");
    ASSERT_THAT(missing.errors, SizeIs(1));
    EXPECT_THAT(missing.errors[0], HasSubstr("missing.txt: cannot read the automation script"));
    // A folder given as the script counts as unreadable too, and gives an invalid script rather
    // than an empty valid one.
    EXPECT_FALSE(LoadAutomationScript(folder.Path()).IsValid());

    AutomationScript read = LoadAutomationScript(folder.Write("ok.txt", "wait-frames 3\nquit\n"));
    EXPECT_THAT(read.errors, IsEmpty());
    EXPECT_THAT(read.commands, SizeIs(2));
}

}  // namespace
}  // namespace app
