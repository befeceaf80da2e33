// The built program run as a player or a tool would run it, against what testing from outside
// found: a data folder the game cannot use must not stop the game, a save that keeps failing
// must not flood the log, and numbers that would make a run endless or meaningless are refused
// at once with the range in plain numbers.

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ProcessRun.h"
#include "platform/settings/SettingsFile.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::LinesContaining;
using ::testing::Not;
using testing::ProcessResult;
using testing::ReadText;
using testing::RunDressup;
using testing::TempFolder;
using testing::TestData;

constexpr char kNotKept[] = "Settings will not be kept this run";

// A headless run of data/game's Menu scene on `dataDir` with `scriptText` as its script.
ProcessResult RunMenu(const TempFolder& folder, const fs::path& dataDir,
                      const std::string& scriptText, const std::function<void()>& beforeExec = {}) {
    const fs::path script = folder.Write("run.script", scriptText);
    return RunDressup({"--headless", "--content", TestData("game").string(), "--scene", "Menu",
                       "--data-dir", dataDir.string(), "--script", script.string()},
                      beforeExec);
}

// Every file of the folder with its bytes. The lock file is left out: taking the lock creates
// it, and nothing that was there is changed by that.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        files["(itself)"] = fs::is_regular_file(folder, ec) ? ReadText(folder) : "(other)";
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename() == platform::settings_file::kLockFileName) {
            continue;
        }
        files[entry.path().filename().string()] =
            entry.is_regular_file(ec) ? ReadText(entry.path()) : "(not a regular file)";
    }
    return files;
}

void WriteSettings(const fs::path& folder, const platform::settings_file::Values& values) {
    fs::create_directories(folder);
    std::ofstream(folder / platform::settings_file::kFileName, std::ios::binary)
        << platform::settings_file::Serialize(values);
}

// Root ignores file permissions. Without the capabilities that let it (dropped from the bounding
// set too, so that the exec does not give them back) it is held to a folder's permission bits
// like a player, and still reaches the build wherever it was cloned. Where they cannot be
// dropped, the run becomes the unprivileged user instead, which needs the build to be reachable.
void BecomeAPlayer() {
    if (geteuid() != 0) {
        return;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    bool dropped = syscall(SYS_capget, &header, caps) == 0;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        dropped = dropped && prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) == 0;
        const uint32_t bit = 1u << (cap % 32);
        caps[cap / 32].effective &= ~bit;
        caps[cap / 32].permitted &= ~bit;
        caps[cap / 32].inheritable &= ~bit;
    }
    dropped = dropped && syscall(SYS_capset, &header, caps) == 0;
    if (!dropped && (setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(125);
    }
}

struct UnusableFolder {
    const char* name;
    std::function<fs::path(const TempFolder& folder)> prepare;  // returns the data folder
    bool asPlayer = false;
};

class UnusableDataFolderRun : public ::testing::TestWithParam<UnusableFolder> {};

TEST_P(UnusableDataFolderRun, TheGamePlaysWithItsSettingsInMemoryAndChangesNothing) {
    TempFolder folder;
    const fs::path dataDir = GetParam().prepare(folder);
    const auto before = Snapshot(dataDir);

    ProcessResult run = RunMenu(folder, dataDir,
                                "expect-setting audio.music 1\n"
                                "set-setting audio.music 7\n"
                                "wait-frames 3\n"
                                "expect-setting audio.music 7\n",
                                GetParam().asPlayer ? BecomeAPlayer : std::function<void()>{});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LinesContaining(run.err, kNotKept), 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Stopped after"));
    EXPECT_EQ(Snapshot(dataDir), before);
    chmod(dataDir.c_str(), 0755);
}

platform::settings_file::Values Saved() {
    return {{"audio.music", 1}};
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableDataFolderRun,
    ::testing::Values(
        UnusableFolder{"SettingsFileIsAFolder",
                       [](const TempFolder& folder) {
                           const fs::path data = folder / "data";
                           WriteSettings(data, Saved());
                           fs::rename(data / platform::settings_file::kFileName,
                                      data / platform::settings_file::kBackupFileName);
                           fs::create_directory(data / platform::settings_file::kFileName);
                           return data;
                       }},
        UnusableFolder{"SettingsFileIsAFifo",
                       [](const TempFolder& folder) {
                           const fs::path data = folder / "data";
                           WriteSettings(data, Saved());
                           fs::rename(data / platform::settings_file::kFileName,
                                      data / platform::settings_file::kBackupFileName);
                           mkfifo((data / platform::settings_file::kFileName).c_str(), 0644);
                           return data;
                       }},
        UnusableFolder{"ReadOnlyDataFolder",
                       [](const TempFolder& folder) {
                           // Reachable by the unprivileged user, should the run become it.
                           chmod(folder.Path().c_str(), 0755);
                           const fs::path data = folder / "data";
                           WriteSettings(data, Saved());
                           chmod(data.c_str(), 0555);
                           return data;
                       },
                       true}),
    [](const ::testing::TestParamInfo<UnusableFolder>& info) { return info.param.name; });

// With nothing to read, the one value the script expects comes from a first run.
TEST(UnusableDataFolderRunDefaults, ADataFolderThatIsAFileStartsFromTheDefaults) {
    TempFolder folder;
    const fs::path notAFolder = folder.Write("data", "x");
    ProcessResult run = RunMenu(folder, notAFolder, "expect-setting audio.music absent\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LinesContaining(run.err, kNotKept), 1) << run.err;
    EXPECT_EQ(ReadText(notAFolder), "x");
}

TEST(FailingSavesRun, AFullDiskIsLoggedOnceNotEveryFrame) {
    TempFolder folder;
    const fs::path data = folder / "data";
    platform::settings_file::Values values;
    for (int i = 0; i < 20; ++i) {
        values["filler." + std::to_string(i)] = i;
    }
    WriteSettings(data, values);
    const std::string before = ReadText(data / platform::settings_file::kFileName);
    // A change in each of 120 frames, two seconds of play.
    std::string script;
    for (int frame = 1; frame <= 120; ++frame) {
        script += "set-setting audio.music " + std::to_string(frame) + "\nwait-frames 1\n";
    }

    ProcessResult run = RunMenu(folder, data, script, [] {
        // A full disk: a write past 256 bytes fails with EFBIG (the signal is ignored, which
        // the program inherits).
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{256, 256};
        setrlimit(RLIMIT_FSIZE, &limit);
    });

    EXPECT_EQ(LinesContaining(run.err, "Could not save settings"), 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("File too large"));
    EXPECT_THAT(run.err, HasSubstr("Stopped after 120 frames"));
    // The save at quit fails too, and the run says so with its exit code.
    EXPECT_EQ(run.exitCode, 1) << "signal " << run.signal;
    EXPECT_EQ(ReadText(data / platform::settings_file::kFileName), before);
}

struct BadNumber {
    std::vector<std::string> arguments;
    const char* message;  // the plain-number range the message states
};

TEST(CommandLineRun, NumbersThatWouldNeverEndARunAreRefusedWithThePlainRange) {
    const std::string longNumber = "1" + std::string(400, '0');
    const BadNumber cases[] = {
        {{"--seconds", "nan"}, "--seconds: \"nan\" is not a number of seconds from 0 to 1000000"},
        {{"--seconds", "inf"}, "from 0 to 1000000"},
        {{"--seconds", "-1"}, "from 0 to 1000000"},
        {{"--fixed-dt", "nan"},
         "--fixed-dt: \"nan\" is not a frame duration in seconds from "
         "0.0001 to 10"},
        {{"--fixed-dt", "1e-300"}, "from 0.0001 to 10"},
        {{"--fixed-dt", "0"}, "from 0.0001 to 10"},
        {{"--fixed-dt", "1e308"}, "from 0.0001 to 10"},
        {{"--fixed-dt", longNumber}, "(401 characters) is not a frame duration"},
        {{"--frames", "nan"},
         "--frames: \"nan\" is not a whole number of frames from 1 to "
         "100000000"},
        {{"--frames", "0"}, "from 1 to 100000000"},
        {{"--frames", "1e3"}, "from 1 to 100000000"},
        {{"--frames", "99999999999"}, "from 1 to 100000000"},
    };
    for (const BadNumber& c : cases) {
        std::vector<std::string> arguments = {"--headless", "--content", TestData("game").string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ProcessResult run = RunDressup(arguments);
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1].substr(0, 20));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // Short enough to read: no 309-digit bounds, no value repeated in full.
        EXPECT_LT(run.err.size(), 300U) << run.err;
        EXPECT_THAT(run.err, Not(HasSubstr("Stopped after")));
    }
}

TEST(CommandLineRun, ASixSecondFixedFrameIsSixSecondsOfGameTime) {
    TempFolder folder;
    ProcessResult run =
        RunDressup({"--headless", "--content", TestData("game").string(), "--scene", "Menu",
                    "--data-dir", (folder / "data").string(), "--fixed-dt", "6", "--frames", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Stopped after 2 frames (12.00 s of game time)"));
}

TEST(CommandLineRun, ALongBadSceneNameIsLoggedOnceAndShortened) {
    TempFolder folder;
    const std::string name(5000, 'q');
    ProcessResult run = RunDressup({"--headless", "--content", TestData("game").string(), "--scene",
                                    name, "--data-dir", (folder / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LinesContaining(run.err, std::string(80, 'q')), 1) << run.err.substr(0, 400);
    EXPECT_THAT(run.err, HasSubstr("(5000 characters)"));
    EXPECT_LT(run.err.size(), 1000U);
}

}  // namespace
}  // namespace app
