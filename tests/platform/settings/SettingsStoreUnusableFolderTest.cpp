// Folders and files the settings store cannot use, and files it must not read whole. A player's
// game goes on in every case: the store says once that settings are not kept, holds the values
// of the run in memory and changes nothing on disk.

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "SettingsTestSupport.h"
#include "platform/base/Log.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using settings_file::Values;
using settings_test::ChildResult;
using settings_test::FolderSnapshot;
using settings_test::ReadBytes;
using settings_test::RunInChild;
using settings_test::TempFolder;
using settings_test::WriteBytes;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kOldValue = 1;  // in the backup
constexpr int kNewValue = 2;  // in settings.json

// Two saves, so that settings.json holds kNewValue and its backup kOldValue.
void SaveTwoGenerations(const fs::path& folder) {
    // Each round opens a new store and destroys it at the end of the body, so the two stores are
    // never open together. The first round leaves 1 in settings.json. The second saves 2, and the
    // file holding 1 becomes the backup. The folder need not exist beforehand, since some callers
    // pass a path that Open has to create.
    for (int value : {kOldValue, kNewValue}) {
        std::string error;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder, &error);
        // A failed ASSERT leaves only this helper, not the test or case that called it. The
        // failure is still recorded, but the caller runs on with an incomplete setup.
        ASSERT_NE(store, nullptr) << error;
        store->SetInt("audio.music", value);
        ASSERT_TRUE(store->Flush());
    }
}

fs::path MainFile(const fs::path& folder) {
    return folder / settings_file::kFileName;
}

// One row of the table below. The rows are filled by position, so the order of the fields matters;
// a row that leaves out the last one needs no special rights.
struct UnusableCase {
    // Becomes part of the test's name, so it has to be unique among the rows and hold only letters
    // and digits.
    const char* name;
    // Makes the folder unusable under `base`; returns the folder to open.
    std::function<fs::path(const fs::path& base)> prepare;
    std::optional<int> expectedMusic;  // the value the run goes on with; nothing: the default
    // Matched as a substring of the logged line, so a row can give the end of a path and leave out
    // the temporary folder, whose name differs from run to run.
    const char* mentioned;             // what the one line names
    bool unprivileged = false;         // needs file permissions that root ignores
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const UnusableCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsStoreUnusableFolderTest : public ::testing::TestWithParam<UnusableCase> {};

// The store runs in a child process, because the alarm and the change of user must not touch the
// test runner. The child checks nothing itself: it sends what it saw back as JSON text, and the
// parent does the asserting.
TEST_P(SettingsStoreUnusableFolderTest, TheGameGoesOnWithValuesInMemoryAndNothingChanges) {
    const UnusableCase& c = GetParam();
    TempFolder base;
    const fs::path folder = c.prepare(base.Path());
    // Taken after the folder is prepared and before the store sees it, so any later difference
    // comes from the child.
    const std::map<std::string, std::string> before = FolderSnapshot(folder);

    ChildResult child = RunInChild([&]() -> std::string {
        // A FIFO opened the blocking way would hold the child up for ever.
        alarm(20);
        // When the tests already run as an ordinary user, the permissions set by the row take
        // effect as they are and no switch is needed.
        if (c.unprivileged && geteuid() == 0) {
            // Root ignores file permissions; act as an unprivileged player.
            chmod(base.Path().c_str(), 0755);
            // The chmod has to come first: after the switch the process no longer owns the base
            // folder and could not open it up.
            if (seteuid(65534) != 0) {
                // This word is not valid JSON, so the parent looks for it before it parses the
                // output.
                return "skip";
            }
        }
        json report;
        // Starts before Open, so that a line logged while opening is counted.
        LogCapture capture;
        std::string error;
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder, &error);
        report["opened"] = store != nullptr;
        if (store == nullptr) {
            report["error"] = error;
            return report.dump();
        }
        report["savingOff"] = store->IsSavingOff();
        // Null stands for a missing key. GetInt alone could not tell that from a stored 0, as it
        // returns the default in both cases.
        report["music"] =
            store->HasKey("audio.music") ? json(store->GetInt("audio.music", 0)) : json(nullptr);
        // 9 differs from both saved values and from the default 0, so reading it back proves that
        // the value set here was kept.
        store->SetInt("audio.music", 9);
        // Both ways of saving are tried with saving off. Neither may report failure, leave the
        // store dirty or log a second line.
        store->SaveInBackground();
        report["flushed"] = store->Flush();
        report["dirty"] = store->IsDirty();
        report["kept"] = store->GetInt("audio.music", 0);
        // Destroyed before the errors are read, so that anything logged while closing counts as
        // well.
        store.reset();
        report["errors"] = capture.Errors();
        return report.dump();
    });
    // A child stuck in a blocking call is ended by the alarm's signal and shows up here as not
    // exited.
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    if (child.output == "skip") {
        GTEST_SKIP() << "cannot act as an unprivileged user here";
    }
    // With exceptions turned off, bad text gives a discarded value that is not an object, so the
    // next check fails and prints the raw output.
    json report = json::parse(child.output, nullptr, false);
    ASSERT_TRUE(report.is_object()) << child.output;

    // Stops here on failure, because the fields read below are filled in only when the store
    // opened. The printed report carries the error text.
    ASSERT_TRUE(report["opened"].get<bool>()) << report.dump();
    EXPECT_TRUE(report["savingOff"].get<bool>());
    if (c.expectedMusic) {
        EXPECT_EQ(report["music"], *c.expectedMusic);
    } else {
        EXPECT_TRUE(report["music"].is_null()) << report["music"];
    }
    EXPECT_TRUE(report["flushed"].get<bool>());
    EXPECT_FALSE(report["dirty"].get<bool>());
    EXPECT_EQ(report["kept"], 9);
    // One line for the whole run: opening, setting, both saves and closing together.
    ASSERT_EQ(report["errors"].size(), 1U) << report["errors"].dump();
    const std::string line = report["errors"][0];
    EXPECT_THAT(line, StartsWith("Settings will not be kept this run: "));
    EXPECT_THAT(line, HasSubstr(c.mentioned));
    EXPECT_EQ(FolderSnapshot(folder), before);

    std::error_code ignored;
    // Gives the owner back the rights some rows took away, since entries cannot be removed from a
    // folder without write permission. Errors are ignored because in some rows these paths do not
    // exist.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(MainFile(folder), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, ignored);
}

// The expected value shows how far reading got. No folder can be had: no value. settings.json is
// unusable but its backup can be read: 1. settings.json can be read and only writing fails: 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreUnusableFolderTest,
    ::testing::Values(
        UnusableCase{"DataFolderIsAFile",
                     [](const fs::path& base) {
                         WriteBytes(base / "data", "x");
                         return base / "data";
                     },
                     std::nullopt, "data cannot be created"},
        UnusableCase{"ParentOfTheDataFolderIsAFile",
                     [](const fs::path& base) {
                         WriteBytes(base / "file", "x");
                         return base / "file" / "data";
                     },
                     std::nullopt, "file/data cannot be created"},
        UnusableCase{"SettingsFileIsAFolder",
                     [](const fs::path& base) {
                         SaveTwoGenerations(base);
                         // The regular file has to go first, as a folder cannot be created over
                         // it. The backup and the lock file stay.
                         fs::remove(MainFile(base));
                         fs::create_directory(MainFile(base));
                         return base;
                     },
                     kOldValue, "settings.json is not a regular file"},
        UnusableCase{"SettingsFileIsAFifo",
                     [](const fs::path& base) {
                         SaveTwoGenerations(base);
                         fs::remove(MainFile(base));
                         // Nothing ever opens the writing end, so a plain blocking open for
                         // reading would not return.
                         mkfifo(MainFile(base).c_str(), 0644);
                         return base;
                     },
                     kOldValue, "settings.json is not a regular file"},
        // Without a lock file left by an earlier run, none is made in a folder the store
        // cannot use.
        UnusableCase{"SettingsFileIsAFolderAndNoLockFileIsThere",
                     [](const fs::path& base) {
                         SaveTwoGenerations(base);
                         fs::remove(MainFile(base));
                         fs::remove(base / settings_file::kLockFileName);
                         fs::create_directory(MainFile(base));
                         return base;
                     },
                     kOldValue, "settings.json is not a regular file"},
        UnusableCase{"SettingsFileIsAFifoAndNoLockFileIsThere",
                     [](const fs::path& base) {
                         SaveTwoGenerations(base);
                         fs::remove(MainFile(base));
                         fs::remove(base / settings_file::kLockFileName);
                         mkfifo(MainFile(base).c_str(), 0644);
                         return base;
                     },
                     kOldValue, "settings.json is not a regular file"},
        UnusableCase{"SettingsFileLinksToADevice",
                     [](const fs::path& base) {
                         SaveTwoGenerations(base);
                         fs::remove(MainFile(base));
                         // The link's target decides, not the link. Reading this device never
                         // reaches an end, so its type has to be noticed before its content is
                         // read.
                         fs::create_symlink("/dev/zero", MainFile(base));
                         return base;
                     },
                     kOldValue, "settings.json is not a regular file"},
        // Below, the folder is base/data, so that the child can open base for the player.
        UnusableCase{"SettingsFileCannotBeRead",
                     [](const fs::path& base) {
                         const fs::path folder = base / "data";
                         SaveTwoGenerations(folder);
                         // Folder and lock file are opened to everyone, which leaves the mode of
                         // settings.json as the only obstacle.
                         chmod(folder.c_str(), 0777);
                         chmod((folder / settings_file::kLockFileName).c_str(), 0666);
                         chmod(MainFile(folder).c_str(), 0);
                         return folder;
                     },
                     kOldValue, "settings.json cannot be read (Permission denied)", true},
        UnusableCase{"SettingsFileCannotBeReadAndNoLockFileIsThere",
                     [](const fs::path& base) {
                         const fs::path folder = base / "data";
                         SaveTwoGenerations(folder);
                         fs::remove(folder / settings_file::kLockFileName);
                         chmod(folder.c_str(), 0777);
                         chmod(MainFile(folder).c_str(), 0);
                         return folder;
                     },
                     kOldValue, "settings.json cannot be read (Permission denied)", true},
        UnusableCase{"ReadOnlyFolder",
                     [](const fs::path& base) {
                         const fs::path folder = base / "data";
                         SaveTwoGenerations(folder);
                         chmod((folder / settings_file::kLockFileName).c_str(), 0666);
                         // Everyone may list and enter the folder but not write to it. The lock
                         // file stays writable, so the failure reported is the folder's own.
                         chmod(folder.c_str(), 0555);
                         return folder;
                     },
                     kNewValue, "data cannot be written to (Permission denied)", true},
        UnusableCase{"ReadOnlyFolderWithoutALockFile",
                     [](const fs::path& base) {
                         const fs::path folder = base / "data";
                         fs::create_directory(folder);
                         // Written directly, because a save through the store would leave a lock
                         // file behind. It has to happen before the folder loses its write
                         // permission.
                         WriteBytes(MainFile(folder),
                                    settings_file::Serialize({{"audio.music", kNewValue}}));
                         chmod(folder.c_str(), 0555);
                         return folder;
                     },
                     kNewValue, "settings.lock cannot be created (Permission denied)", true}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

// --- Files too large to read ----------------------------------------------------------------

class SettingsStoreLimitTest : public ::testing::Test {
protected:
    const fs::path& Folder() const { return temp_.Path(); }
    fs::path FileIn(const char* name) const { return Folder() / name; }

private:
    TempFolder temp_;
};

// 64 MiB, most of it a hole, so the test costs no disk; reading it whole would cost the memory.
constexpr std::uintmax_t kHugeFileBytes = 64u << 20;

TEST_F(SettingsStoreLimitTest, AHugeFileIsDamagedAndNeverReadWhole) {
    SaveTwoGenerations(Folder());
    // Growing the file keeps the valid JSON at its start and adds zero bytes. Those would spoil
    // the parse too, so the check on the message below is what shows that the size was the reason.
    fs::resize_file(FileIn(settings_file::kFileName), kHugeFileBytes);

    LogCapture capture;
    std::string error;
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), &error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_EQ(capture.Errors().size(), 1U);
    EXPECT_THAT(capture.Errors()[0], HasSubstr("larger than 262144 bytes"));
    EXPECT_THAT(capture.Errors()[0], HasSubstr("restored the last good copy"));
    EXPECT_EQ(store->GetInt("audio.music", 0), kOldValue);
    // A damaged file differs from an unusable one: it is set aside, the backup takes its place and
    // saving stays on.
    EXPECT_FALSE(store->IsSavingOff());
    // The full size shows that the file was set aside whole, not cut down or rewritten.
    EXPECT_EQ(fs::file_size(FileIn(settings_file::kCorruptFileName)), kHugeFileBytes);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(settings_file::Parse(ReadBytes(FileIn(settings_file::kFileName)), nullptr),
              (Values{{"audio.music", kOldValue}}));
}

TEST_F(SettingsStoreLimitTest, AHugeBackupCountsAsDamagedToo) {
    SaveTwoGenerations(Folder());
    // Broken JSON in the main file makes the store turn to the backup, which is then refused for
    // its size.
    WriteBytes(FileIn(settings_file::kFileName), "{");
    fs::resize_file(FileIn(settings_file::kBackupFileName), kHugeFileBytes);

    LogCapture capture;
    std::string error;
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), &error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_EQ(capture.Errors().size(), 1U);
    EXPECT_THAT(capture.Errors()[0], HasSubstr("is damaged too (larger than 262144 bytes)"));
    // With both files damaged the run starts empty, with neither 1 nor 2.
    EXPECT_FALSE(store->HasKey("audio.music"));
    EXPECT_TRUE(fs::exists(FileIn(settings_file::kCorruptBackupFileName)));
}

TEST_F(SettingsStoreLimitTest, NewKeysStopBeforeTheFileWouldPassTheLimit) {
    std::string error;
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), &error);
    ASSERT_NE(store, nullptr) << error;
    // Two such keys come to about 80,000 characters, well below 262144, yet the second must be
    // refused. The store therefore reckons more than one byte for each character, and a shorter
    // key here could let both in.
    const std::string big(40000, 'k');
    LogCapture capture;
    store->SetInt(big + "1", 1);
    EXPECT_TRUE(capture.Errors().empty());
    store->SetInt(big + "2", 2);
    ASSERT_EQ(capture.Errors().size(), 1U);
    EXPECT_THAT(capture.Errors()[0], HasSubstr("would pass its limit of 262144 bytes"));
    // A refused key is left out altogether, and the first one stays usable.
    EXPECT_FALSE(store->HasKey(big + "2"));
    // Changing a key that is there costs nothing more.
    store->SetInt(big + "1", 5);
    EXPECT_EQ(store->GetInt(big + "1", 0), 5);
    ASSERT_TRUE(store->Flush());
    // Closes the first store before the same folder is opened again, so the value read below has
    // to come from disk.
    store.reset();

    // Drops the refusal logged above, so the check after reopening sees only what the second Open
    // logs.
    capture.Clear();
    store = SettingsStore::Open(Folder(), &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(store->GetInt(big + "1", 0), 5);
}

}  // namespace
}  // namespace platform
