/*
 * Drives SettingsStore on real folders and checks what opening, changing and flushing leave in
 * them. A typical test saves one or two generations, each through a store that is opened, flushed
 * and closed, then damages, locks or crashes the folder, opens it again and compares values,
 * files, inodes and log lines. After two saves the main file holds the newer generation and the
 * backup the older one; many expectations follow from that. Steps that change or end a whole
 * process, such as signals, file size limits and a change of user, run in a child, whose outcome
 * comes back as an exit code, a signal or a text.
 */
#include "platform/settings/SettingsStore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "SettingsTestSupport.h"
#include "platform/base/Log.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsStoreTestSeam.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using settings_file::Values;
using settings_test::ChildResult;
using settings_test::InodeOf;
using settings_test::LinkCountOf;
using settings_test::ReadBytes;
using settings_test::RunInChild;
using settings_test::TempFolder;
using settings_test::WriteBytes;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure it
// hands back null, so callers assert on the result before they use it.
std::unique_ptr<SettingsStore> OpenStore(const fs::path& folder) {
    std::string error;
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Saves `values` as the store's whole content, the way a session of the game would.
void SaveGeneration(const fs::path& folder, const Values& values) {
    // The store starts from what the folder already holds and no key is deleted here, so a second
    // call should cover the keys of the first. The store closes on return, which frees the folder
    // for the next open, also from a child process.
    std::unique_ptr<SettingsStore> store = OpenStore(folder);
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : values) {
        store->SetInt(key, value);
    }
    ASSERT_TRUE(store->Flush());
}

// No value means that the file is missing or that it does not parse; tests that need to tell the
// two apart check for the file themselves.
std::optional<Values> ParseFile(const fs::path& path) {
    if (!fs::exists(path)) {
        return std::nullopt;
    }
    return settings_file::Parse(ReadBytes(path), nullptr);
}

void ExpectStoreHolds(const SettingsStore& store, const Values& expected) {
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // Flipping the lowest bit gives a default that cannot equal the value, 80 giving 81, so a
        // lookup that falls back to the default fails here. Keys beyond the expected ones are not
        // noticed.
        EXPECT_EQ(store.GetInt(key, value ^ 1), value) << key;  // a default that differs
    }
}

std::set<std::string> FolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// What a folder holds between sessions once the settings were saved at least twice.
std::set<std::string> KeptFiles() {
    // The lock file belongs to the set: it stays in the folder after the store has closed.
    // Comparing whole sets also exposes leftover temporary files.
    return {settings_file::kFileName, settings_file::kBackupFileName, settings_file::kLockFileName};
}

class SettingsStoreTest : public ::testing::Test {
protected:
    const fs::path& Folder() const { return temp_.Path(); }
    fs::path FileIn(const char* name) const { return Folder() / name; }
    fs::path MainFile() const { return FileIn(settings_file::kFileName); }
    fs::path BackupFile() const { return FileIn(settings_file::kBackupFileName); }

private:
    // GoogleTest builds a new fixture for each test, so each one starts with a folder of its own.
    TempFolder temp_;
};

// --- Basics ---------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, ValuesPersistAcrossReopen) {
    const Values values = {{"audio.music", 80}, {"audio.sound", 0},    {"max", INT_MAX},
                           {"min", INT_MIN},    {"negative", -42},     {"", 3},
                           {"kleid.größe", 38}, {"quote\"slash\\", 9}, {"line\nbreak", 1}};
    {
        std::unique_ptr<SettingsStore> store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : values) {
            store->SetInt(key, value);
        }
        // Saved first and deleted in a second flush, so the deletion has to reach a file that
        // already holds the key.
        store->SetInt("deleted.later", 5);
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("deleted.later");
        ASSERT_TRUE(store->Flush());
    }
    std::unique_ptr<SettingsStore> reopened = OpenStore(Folder());
    ASSERT_NE(reopened, nullptr);
    ExpectStoreHolds(*reopened, values);
    EXPECT_FALSE(reopened->HasKey("deleted.later"));
    EXPECT_EQ(reopened->GetInt("deleted.later", -7), -7);
    EXPECT_FALSE(reopened->IsDirty());
}

TEST_F(SettingsStoreTest, MissingKeyGivesDefault) {
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    store->SetInt("audio.music", 80);
    // "audio.musix" is one letter off a stored key, and "audio" below is only the start of one.
    // Neither may match, and whatever default the caller passes must come back unchanged.
    for (int defaultValue : {0, -1, 12345, INT_MIN}) {
        EXPECT_EQ(store->GetInt("audio.musix", defaultValue), defaultValue);
    }
    EXPECT_FALSE(store->HasKey("audio.musix"));
    EXPECT_FALSE(store->HasKey("audio"));
}

TEST_F(SettingsStoreTest, ClosingWithoutFlushKeepsTheFileAsItWas) {
    SaveGeneration(Folder(), {{"audio.music", 80}});
    const std::string before = ReadBytes(MainFile());
    {
        // The changes live only in this store. Closing it while dirty must drop them, and an
        // explicit Flush is the one thing that writes.
        std::unique_ptr<SettingsStore> store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        store->SetInt("audio.music", 20);
        store->SetInt("audio.sound", 50);
        EXPECT_TRUE(store->IsDirty());
    }
    EXPECT_EQ(ReadBytes(MainFile()), before);
    std::unique_ptr<SettingsStore> reopened = OpenStore(Folder());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("audio.music", 0), 80);
    EXPECT_FALSE(reopened->HasKey("audio.sound"));
}

TEST_F(SettingsStoreTest, OnlyRealChangesMakeTheStoreDirty) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> change;
        bool dirty;
    };
    // What counts is whether the content differs, not whether a setter ran: 80 set to 80 stays
    // clean, 80 set to 81 does not.
    const Case cases[] = {
        {"set to the same value", [](SettingsStore& s) { s.SetInt("audio.music", 80); }, false},
        {"set to another value", [](SettingsStore& s) { s.SetInt("audio.music", 81); }, true},
        {"set a new key", [](SettingsStore& s) { s.SetInt("audio.sound", 80); }, true},
        {"delete a missing key", [](SettingsStore& s) { s.DeleteKey("audio.sound"); }, false},
        {"delete a key", [](SettingsStore& s) { s.DeleteKey("audio.music"); }, true},
        {"read", [](SettingsStore& s) { (void)s.GetInt("audio.music", 0); }, false},
    };
    SaveGeneration(Folder(), {{"audio.music", 80}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SettingsStore> store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(store->IsDirty());
        c.change(*store);
        EXPECT_EQ(store->IsDirty(), c.dirty);
        // Not flushed, so every case starts from the same file.
    }
}

TEST_F(SettingsStoreTest, FlushWithoutChangesDoesNotRewriteTheFile) {
    SaveGeneration(Folder(), {{"audio.music", 80}});
    // A save puts a new file in place, with a new inode, so an unchanged inode shows that nothing
    // was written, which equal content alone could not.
    const std::uint64_t inode = InodeOf(MainFile());
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    store->SetInt("audio.music", 80);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(InodeOf(MainFile()), inode);
    // There was only one save so far, and the flush without changes must not have made a backup
    // either.
    EXPECT_FALSE(fs::exists(BackupFile()));

    store->SetInt("audio.music", 81);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->IsDirty());
    // The new file is written while the old one still exists, so the two cannot end up with the
    // same inode number.
    EXPECT_NE(InodeOf(MainFile()), inode);
}

TEST_F(SettingsStoreTest, KeyThatIsNotUtf8IsRefusedWithoutBreakingSaves) {
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    LogCapture capture;
    store->SetInt("bad\xFF", 1);
    // The refusal takes place in SetInt, with one error line, and leaves the store clean. A key
    // like this that got in would spoil the later save, since the file format takes only UTF-8
    // keys.
    EXPECT_EQ(capture.Errors().size(), 1U);
    EXPECT_FALSE(store->HasKey("bad\xFF"));
    EXPECT_FALSE(store->IsDirty());
    store->SetInt("audio.music", 80);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(ParseFile(MainFile()), (Values{{"audio.music", 80}}));
}

TEST_F(SettingsStoreTest, FileHasSortedKeysWhateverTheOrderOfChanges) {
    const std::vector<std::string> keys = {"outfit.top",   "audio.music", "zoom",
                                           "outfit.shoes", "Audio",       "audio.sound"};
    // Each row lists positions in keys. The value stored is the position as well, so every order
    // ends with the same content and only the sequence of the calls differs.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 0, 5, 1, 3, 4}};
    std::vector<std::string> files;
    for (const std::vector<int>& order : orders) {
        TempFolder folder;
        std::unique_ptr<SettingsStore> store = OpenStore(folder.Path());
        ASSERT_NE(store, nullptr);
        for (int index : order) {
            store->SetInt(keys[static_cast<std::size_t>(index)], index);
        }
        ASSERT_TRUE(store->Flush());
        files.push_back(ReadBytes(folder.Path() / settings_file::kFileName));
    }
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);

    std::vector<std::string> sorted = keys;
    // Sorts by byte value, which puts the capital first: Audio, audio.music, audio.sound,
    // outfit.shoes, outfit.top, zoom. The file must follow the same order.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        EXPECT_LT(files[0].find("\"" + sorted[i - 1] + "\""),
                  files[0].find("\"" + sorted[i] + "\""))
            << sorted[i - 1] << " should come before " << sorted[i];
    }
}

// --- Unknown keys ---------------------------------------------------------------------------

TEST_F(SettingsStoreTest, KeysThisBuildNeverReadsSurviveARewrite) {
    // As left by a newer build of the game with settings this one has never heard of.
    const Values written = {{"audio.music", 80}, {"future.wardrobe.rows", 4}, {"zz.later", -9}};
    // Written straight to disk, without a store, so the unknown keys reach this one only by being
    // read from the file.
    WriteBytes(MainFile(), settings_file::Serialize(written));

    {
        std::unique_ptr<SettingsStore> store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        store->SetInt("audio.music", 30);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(ParseFile(MainFile()),
              (Values{{"audio.music", 30}, {"future.wardrobe.rows", 4}, {"zz.later", -9}}));
}

// --- Atomic replace -------------------------------------------------------------------------

TEST_F(SettingsStoreTest, FlushReplacesTheFileAndKeepsThePreviousOneAsBackup) {
    SaveGeneration(Folder(), {{"audio.music", 1}});
    // Taken before the second save, because afterwards the name belongs to another file.
    const std::uint64_t firstInode = InodeOf(MainFile());
    SaveGeneration(Folder(), {{"audio.music", 2}});

    EXPECT_EQ(ParseFile(MainFile()), (Values{{"audio.music", 2}}));
    EXPECT_EQ(ParseFile(BackupFile()), (Values{{"audio.music", 1}}));
    // Written as a new file and renamed into place, never rewritten in place. The backup is a
    // copy of the old file, a file of its own: it used to be a second link to the old file, and
    // a crash between linking and renaming left both names on one file, so that damage to
    // settings.json reached the backup too.
    EXPECT_NE(InodeOf(MainFile()), firstInode);
    EXPECT_NE(InodeOf(BackupFile()), InodeOf(MainFile()));
    EXPECT_EQ(LinkCountOf(MainFile()), 1U);
    EXPECT_EQ(LinkCountOf(BackupFile()), 1U);
    EXPECT_EQ(FolderEntries(Folder()), KeptFiles());
}

struct CrashCase {
    const char* name;
    SettingsFlushStep step;
    // True when settings.json already holds the new values after the crash, false when it still
    // holds the old ones.
    bool newFileExpected;
    // True when the backup has moved on to the generation that was in settings.json before the
    // flush.
    bool backupUpdated;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsStoreCrashTest : public SettingsStoreTest,
                               public ::testing::WithParamInterface<CrashCase> {};

// Two different codes, so that a flush which runs through without reaching the chosen step fails
// the test instead of passing for a crash.
constexpr int kCrashedExitCode = 42;
constexpr int kNotCrashedExitCode = 43;

TEST_P(SettingsStoreCrashTest, CrashDuringFlushLeavesTheOldOrTheNewFile) {
    // Three generations: when the child starts, older is in the backup and old in settings.json,
    // while fresh is what the child tries to save. All differ in audio.music, so each file shows
    // which generation it holds.
    const Values older = {{"audio.music", 1}};
    const Values old = {{"audio.music", 2}, {"outfit.top", 5}};
    const Values fresh = {{"audio.music", 3}};
    SaveGeneration(Folder(), older);
    SaveGeneration(Folder(), old);

    const SettingsFlushStep crashAt = GetParam().step;
    ChildResult child = RunInChild([&]() -> std::string {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), nullptr);
        if (store == nullptr) {
            return "cannot open";
        }
        store->SetInt("audio.music", 3);
        store->DeleteKey("outfit.top");
        // Set inside the child and after the store is open, so just this one flush is hit and the
        // parent's stores run without a fault point.
        SettingsStoreTestSeam::SetFaultPoint([crashAt](SettingsFlushStep step) {
            if (step == crashAt) {
                // Leaves at once, with no destructors and no clearing up, so the folder stays as
                // the interrupted flush left it.
                _exit(kCrashedExitCode);
            }
        });
        (void)store->Flush();
        _exit(kNotCrashedExitCode);
    });
    ASSERT_TRUE(child.exited) << child.output;
    ASSERT_EQ(child.exitCode, kCrashedExitCode) << child.output;

    // Stopped after the backup step, both files hold old: {audio.music 2, outfit.top 5}. Stopped
    // after the replacement, settings.json holds {audio.music 3} and the backup holds old.
    const Values& expected = GetParam().newFileExpected ? fresh : old;
    EXPECT_EQ(ParseFile(MainFile()), expected);
    EXPECT_EQ(ParseFile(BackupFile()), GetParam().backupUpdated ? old : older);

    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    // An interrupted flush is no damage: opening must not report an error. The call to front()
    // runs only if this check fails.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    ExpectStoreHolds(*store, expected);
    // The child deleted this key, so it is there exactly when the old file survived.
    EXPECT_EQ(store->HasKey("outfit.top"), !GetParam().newFileExpected);
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(FolderEntries(Folder()), KeptFiles()) << "half-written files must be cleared away";

    // Whatever the crash left behind must not get in the way of the next save.
    store->SetInt("audio.music", 4);
    ASSERT_TRUE(store->Flush());
    Values afterNextSave = expected;
    afterNextSave["audio.music"] = 4;
    EXPECT_EQ(ParseFile(MainFile()), afterNextSave);
    // The backup takes over what settings.json held just before this save, whichever generation
    // the crash left there.
    EXPECT_EQ(ParseFile(BackupFile()), expected);
    EXPECT_EQ(FolderEntries(Folder()), KeptFiles());
}

// The cases follow the order of the steps in a flush: the temporary file is written, the backup is
// updated, and the new file replaces the old one last. Before that last step the old settings are
// still in place.
INSTANTIATE_TEST_SUITE_P(
    Steps, SettingsStoreCrashTest,
    ::testing::Values(
        CrashCase{"AfterTempFileWritten", SettingsFlushStep::TempFileWritten, false, false},
        CrashCase{"AfterBackupUpdated", SettingsFlushStep::BackupUpdated, false, true},
        CrashCase{"AfterFileReplaced", SettingsFlushStep::FileReplaced, true, true}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

// A process killed between updating the backup and renaming the new file: the backup used to
// be a hard link made at this step, so the two names were left on one file and damage to
// settings.json then took the backup with it.
TEST_F(SettingsStoreTest, KilledAtTheBackupStepLeavesABackupOfItsOwn) {
    const Values older = {{"audio.music", 1}};
    const Values old = {{"audio.music", 2}};
    SaveGeneration(Folder(), older);
    SaveGeneration(Folder(), old);

    ChildResult child = RunInChild([&]() -> std::string {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), nullptr);
        if (store == nullptr) {
            return "cannot open";
        }
        store->SetInt("audio.music", 3);
        SettingsStoreTestSeam::SetFaultPoint([](SettingsFlushStep step) {
            if (step == SettingsFlushStep::BackupUpdated) {
                // SIGKILL cannot be caught, so nothing in the child can tidy up. The child then
                // ends by a signal and not by an exit code, which the parent checks below.
                kill(getpid(), SIGKILL);
            }
        });
        (void)store->Flush();
        return "not killed";
    });
    ASSERT_FALSE(child.exited) << child.output;
    ASSERT_EQ(child.signal, SIGKILL);

    // At this point both files hold the same values, so comparing the content could not show
    // whether they are one file or two; the inodes can.
    EXPECT_NE(InodeOf(MainFile()), InodeOf(BackupFile()));
    EXPECT_EQ(ParseFile(MainFile()), old);
    EXPECT_EQ(ParseFile(BackupFile()), old);
    // Damage in place, as a bad sector or a stray write would.
    WriteBytes(MainFile(), "{\"format\":1,");
    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    ExpectStoreHolds(*store, old);
}

// What an older build could leave behind: the backup as a second name for settings.json.
TEST_F(SettingsStoreTest, ABackupThatIsTheSameFileIsSeparatedOnOpen) {
    const Values values = {{"audio.music", 2}, {"outfit.top", 5}};
    SaveGeneration(Folder(), values);
    // Makes one file with two names and a link count of 2. Merely opening the store must turn that
    // into two files, without any flush.
    ASSERT_EQ(link(MainFile().c_str(), BackupFile().c_str()), 0);
    const std::string text = ReadBytes(MainFile());

    {
        LogCapture capture;
        std::unique_ptr<SettingsStore> store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(capture.Errors().empty());
        // The separation is reported as information, not as an error, since no settings were lost.
        EXPECT_EQ(capture.Infos().size(), 1U);
        ExpectStoreHolds(*store, values);
    }
    EXPECT_NE(InodeOf(MainFile()), InodeOf(BackupFile()));
    EXPECT_EQ(LinkCountOf(MainFile()), 1U);
    EXPECT_EQ(ReadBytes(BackupFile()), text);
    EXPECT_EQ(FolderEntries(Folder()), KeptFiles());

    // The point of the separation: cutting settings.json in half must leave the backup readable.
    // With one shared file the values would be gone.
    WriteBytes(MainFile(), text.substr(0, text.size() / 2));
    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    ExpectStoreHolds(*store, values);
}

// --- Failed writes --------------------------------------------------------------------------

// Makes the folder fail writes the way a real device can, and undoes that; both run in the child
// that flushes. Setup returns false when the machine cannot simulate the fault.
struct WriteFaultCase {
    const char* name;
    // Called once the store is open and changed, so opening and reading still work and only the
    // flush meets the fault.
    std::function<bool(const fs::path& folder)> breakFolder;
    std::function<void(const fs::path& folder)> repairFolder;
    const char* errorFragment;  // shows the flush failed for the simulated reason
};

void PrintTo(const WriteFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsStoreWriteFaultTest : public SettingsStoreTest,
                                    public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(SettingsStoreWriteFaultTest, FailedFlushIsReportedAndLeavesTheFilesUntouched) {
    SaveGeneration(Folder(), {{"audio.music", 1}});
    SaveGeneration(Folder(), {{"audio.music", 2}});
    const std::string mainBefore = ReadBytes(MainFile());
    const std::string backupBefore = ReadBytes(BackupFile());

    // File size limits and user ids belong to the whole process, so they are changed only in a
    // child. Failed checks there would not count in this process, so the child sends its findings
    // back as JSON text.
    ChildResult child = RunInChild([&]() -> std::string {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), nullptr);
        if (store == nullptr) {
            return "cannot open";
        }
        // Big enough for the new file to run into a small file size limit.
        store->SetInt("audio.music", 3);
        // A hundred entries of more than ten bytes each make the new file over 1000 bytes long,
        // well past the 256 bytes that FillDisk allows.
        for (int i = 0; i < 100; ++i) {
            store->SetInt("filler." + std::to_string(i), i);
        }
        if (!GetParam().breakFolder(Folder())) {
            return "skip";
        }
        json report;
        {
            // Captures only the failing flush; the later retry lies outside this scope and adds
            // nothing to the errors.
            LogCapture capture;
            report["flushed"] = store->Flush();
            report["errors"] = capture.Errors();
        }
        report["dirty"] = store->IsDirty();
        report["mainUnchanged"] = ReadBytes(MainFile()) == mainBefore;
        report["backupUnchanged"] = ReadBytes(BackupFile()) == backupBefore;
        // A flush has two temporary files, one for the new settings and one for the backup copy,
        // and a failed one must remove both.
        report["tempLeft"] = fs::exists(FileIn(settings_file::kTempFileName)) ||
                             fs::exists(FileIn(settings_file::kBackupTempFileName));
        GetParam().repairFolder(Folder());
        report["retried"] = store->Flush();
        return report.dump();
    });
    ASSERT_TRUE(child.exited);
    if (child.output == "skip") {
        GTEST_SKIP() << "this machine cannot simulate the fault";
    }
    // Parsing without exceptions: text that is not JSON, such as "cannot open", gives a value that
    // is no object, and the next check then prints it.
    json report = json::parse(child.output, nullptr, false);
    ASSERT_TRUE(report.is_object()) << child.output;

    EXPECT_FALSE(report["flushed"].get<bool>());
    // Must be an assertion that stops the test, because the lines below read element 0.
    ASSERT_EQ(report["errors"].size(), 1U) << report["errors"].dump();
    EXPECT_NE(report["errors"][0].get<std::string>().find(Folder().string()), std::string::npos)
        << report["errors"][0];
    EXPECT_NE(report["errors"][0].get<std::string>().find(GetParam().errorFragment),
              std::string::npos)
        << report["errors"][0];
    EXPECT_TRUE(report["dirty"].get<bool>());
    EXPECT_TRUE(report["mainUnchanged"].get<bool>());
    EXPECT_TRUE(report["backupUnchanged"].get<bool>());
    EXPECT_FALSE(report["tempLeft"].get<bool>());
    // Still dirty, so the same store saves once the folder works again.
    EXPECT_TRUE(report["retried"].get<bool>());
    std::optional<Values> saved = ParseFile(MainFile());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at("audio.music"), 3);
    // The last filler key, so the retry wrote the large file to its end.
    EXPECT_EQ(saved->at("filler.99"), 99);
}

// The fault helpers run in the flushing child, so these globals never leak into other tests.
rlimit savedFileSizeLimit;
// Set by MakeReadOnly and read by MakeWritable, so the user is switched back only if it was
// switched before.
bool ranAsRoot = false;

// A full disk: write() fails with EFBIG (rather than the process being killed by SIGXFSZ) once
// the new file passes the limit.
bool FillDisk(const fs::path&) {
    signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &savedFileSizeLimit) != 0) {
        return false;
    }
    // Starts from the current limits and lowers only the soft one. The hard limit stays as it was,
    // which lets FreeDisk raise the soft one again without special rights.
    rlimit limit = savedFileSizeLimit;
    limit.rlim_cur = 256;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void FreeDisk(const fs::path&) {
    setrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
}

bool MakeReadOnly(const fs::path& folder) {
    if (chmod(folder.c_str(), 0555) != 0) {
        return false;
    }
    // Root ignores permissions, so act as an unprivileged user while flushing.
    ranAsRoot = geteuid() == 0;
    // Changes the effective user only, so the process can still go back to root later. The chmod
    // above has to come first, while the folder's owner is still acting. If the switch fails, the
    // result is false and the test is skipped.
    return !ranAsRoot || seteuid(65534) == 0;
}

void MakeWritable(const fs::path& folder) {
    // Root has to be regained before the chmod, since the unprivileged user may not change a
    // folder it does not own.
    if (ranAsRoot) {
        (void)seteuid(0);
    }
    chmod(folder.c_str(), 0755);
}

// The fragments are the system's texts for EFBIG and EACCES, so a flush that failed for some other
// reason does not pass.
INSTANTIATE_TEST_SUITE_P(
    Faults, SettingsStoreWriteFaultTest,
    ::testing::Values(WriteFaultCase{"DiskFull", FillDisk, FreeDisk, "File too large"},
                      WriteFaultCase{"ReadOnlyFolder", MakeReadOnly, MakeWritable,
                                     "Permission denied"}),
    [](const ::testing::TestParamInfo<WriteFaultCase>& info) { return info.param.name; });

// --- Damaged files --------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // Takes the bytes of a good settings.json and returns the damaged ones.
    std::function<std::string(std::string)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsStoreDamageTest : public SettingsStoreTest,
                                public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SettingsStoreDamageTest, DamagedFileIsKeptAsideAndTheBackupIsUsed) {
    const Values lastGood = {{"audio.music", 70}, {"outfit.top", 3}};
    SaveGeneration(Folder(), lastGood);
    // Moves lastGood into the backup and leaves 40 in settings.json. After the damage the store
    // must therefore answer 70, one generation back.
    SaveGeneration(Folder(), {{"audio.music", 40}, {"outfit.top", 3}});
    const std::string damaged = GetParam().damage(ReadBytes(MainFile()));
    WriteBytes(MainFile(), damaged);

    {
        LogCapture capture;
        std::unique_ptr<SettingsStore> store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        // One error line in all, which has to name the damaged file. The assertion guards the
        // access to element 0 below.
        ASSERT_EQ(capture.Errors().size(), 1U);
        EXPECT_NE(capture.Errors()[0].find(MainFile().string()), std::string::npos)
            << capture.Errors()[0];
        ExpectStoreHolds(*store, lastGood);
        // The damaged bytes are kept under another name exactly as they were, so they can still be
        // examined after settings.json has been rewritten.
        EXPECT_EQ(ReadBytes(FileIn(settings_file::kCorruptFileName)), damaged);
        // The restored values are not in settings.json yet, so the quit flush has to write them.
        EXPECT_TRUE(store->IsDirty());
        ASSERT_TRUE(store->Flush());
    }
    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    // The first session put things right, so the second must open without a single line in the
    // log, errors or otherwise.
    EXPECT_TRUE(capture.Lines().empty());
    ExpectStoreHolds(*store, lastGood);
    EXPECT_EQ(ParseFile(MainFile()), lastGood);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SettingsStoreDamageTest,
    ::testing::Values(DamageCase{"Truncated",
                                 [](std::string bytes) {
                                     return bytes.substr(0, bytes.size() / 2);
                                 }},
                      // 40 becomes 50: still well-formed, only the checksum can tell.
                      DamageCase{"BitFlipped",
                                 [](std::string bytes) {
                                     std::size_t at = bytes.find("\"audio.music\": 40");
                                     // If the layout changes and the text is not found, the file
                                     // stays undamaged; the test then fails because no error is
                                     // logged, instead of passing without a test.
                                     if (at != std::string::npos) {
                                         // Flips the lowest bit of the first digit: '4' is 0x34
                                         // and becomes 0x35, which is '5'.
                                         bytes[bytes.find("40", at)] ^= 0x01;
                                     }
                                     return bytes;
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SettingsStoreTest, DamagedFileAndBackupStartFromDefaults) {
    SaveGeneration(Folder(), {{"audio.music", 70}});
    SaveGeneration(Folder(), {{"audio.music", 40}});
    const std::string main = ReadBytes(MainFile());
    const std::string backup = ReadBytes(BackupFile());
    // Five bytes reach past the final line break and the closing brace, so the document itself is
    // cut, not just the space after it.
    WriteBytes(MainFile(), main.substr(0, main.size() - 5));
    WriteBytes(BackupFile(), backup.substr(0, 10));

    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    // A single error line has to name both files. Losing both is still no reason to refuse to
    // open: the store starts empty and can be saved again.
    ASSERT_EQ(capture.Errors().size(), 1U);
    EXPECT_NE(capture.Errors()[0].find(MainFile().string()), std::string::npos);
    EXPECT_NE(capture.Errors()[0].find(BackupFile().string()), std::string::npos);
    EXPECT_FALSE(store->HasKey("audio.music"));
    EXPECT_TRUE(fs::exists(FileIn(settings_file::kCorruptFileName)));
    EXPECT_TRUE(fs::exists(FileIn(settings_file::kCorruptBackupFileName)));

    store->SetInt("audio.music", 10);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ParseFile(MainFile()), (Values{{"audio.music", 10}}));
}

TEST_F(SettingsStoreTest, DamagedFileWithoutBackupStartsFromDefaults) {
    SaveGeneration(Folder(), {{"audio.music", 70}});
    // The backup first appears with the second save, so after one save there is nothing to fall
    // back on.
    ASSERT_FALSE(fs::exists(BackupFile()));
    WriteBytes(MainFile(), "{\"format\":1,");

    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(capture.Errors().size(), 1U);
    EXPECT_NE(capture.Errors()[0].find(MainFile().string()), std::string::npos);
    EXPECT_FALSE(store->HasKey("audio.music"));
    EXPECT_EQ(ReadBytes(FileIn(settings_file::kCorruptFileName)), "{\"format\":1,");
}

// What a crash between restoring from the backup and the next flush leaves behind.
TEST_F(SettingsStoreTest, MissingFileIsRestoredFromTheBackup) {
    SaveGeneration(Folder(), {{"audio.music", 70}});
    SaveGeneration(Folder(), {{"audio.music", 40}});
    fs::remove(MainFile());

    LogCapture capture;
    std::unique_ptr<SettingsStore> store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Errors().empty());
    // A missing file with a good backup is worth one line of information but is not an error,
    // unlike a damaged file.
    EXPECT_EQ(capture.Infos().size(), 1U);
    EXPECT_EQ(store->GetInt("audio.music", 0), 70);
    EXPECT_TRUE(store->IsDirty());
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ParseFile(MainFile()), (Values{{"audio.music", 70}}));
    // There was no settings.json to copy when this flush ran, so the backup keeps the values it
    // had, and both files now hold 70.
    EXPECT_EQ(ParseFile(BackupFile()), (Values{{"audio.music", 70}}));
}

// --- One writer -----------------------------------------------------------------------------

TEST_F(SettingsStoreTest, SecondProcessIsRefusedWhileTheFolderIsHeld) {
    // Runs the same attempt twice, once while the folder is held and once after it is free. The
    // returned text tells a refusal, a successful save and a failed save apart.
    auto tryOpenInChild = [&]() {
        return RunInChild([&]() -> std::string {
            std::string error;
            std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), &error);
            if (store == nullptr) {
                return "refused: " + error;
            }
            store->SetInt("written.by.child", 1);
            return store->Flush() ? "opened" : "opened, flush failed";
        });
    };

    std::unique_ptr<SettingsStore> holder = OpenStore(Folder());
    ASSERT_NE(holder, nullptr);
    holder->SetInt("audio.music", 80);
    ASSERT_TRUE(holder->Flush());
    const std::string before = ReadBytes(MainFile());

    ChildResult refused = tryOpenInChild();
    ASSERT_TRUE(refused.exited);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(refused.output.rfind("refused: ", 0), 0U) << refused.output;
    EXPECT_NE(refused.output.find("another process"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find(Folder().string()), std::string::npos) << refused.output;
    EXPECT_EQ(ReadBytes(MainFile()), before);

    // Closing the store gives up the lock, although the lock file itself stays. The second attempt
    // must then get in.
    holder.reset();
    ChildResult admitted = tryOpenInChild();
    EXPECT_EQ(admitted.output, "opened");
    std::optional<Values> saved = ParseFile(MainFile());
    ASSERT_TRUE(saved.has_value());
    // Shows that the admitted child really wrote to this folder and did not just open it.
    EXPECT_EQ(saved->count("written.by.child"), 1U);
}

TEST_F(SettingsStoreTest, LockIsReleasedWhenItsProcessDies) {
    ChildResult child = RunInChild([&]() -> std::string {
        // The exit code carries the result of the open, so a child that never held the lock cannot
        // make the test pass.
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(Folder(), nullptr);
        // Ends without running any destructor, like a crash.
        _exit(store != nullptr ? kCrashedExitCode : kNotCrashedExitCode);
    });
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.exitCode, kCrashedExitCode);
    std::string error;
    // Opening works again although the lock file is still there: what counts is the lock held by a
    // living process, not the presence of the file.
    EXPECT_NE(SettingsStore::Open(Folder(), &error), nullptr) << error;
}

// --- Folders ---------------------------------------------------------------------------------
// Folders the store cannot use are in SettingsStoreUnusableFolderTest.cpp.

TEST_F(SettingsStoreTest, MissingFolderIsCreated) {
    // Two missing levels, so the parent folders have to be created as well as the last one.
    const fs::path folder = Folder() / "save" / "settings";
    {
        std::unique_ptr<SettingsStore> store = OpenStore(folder);
        ASSERT_NE(store, nullptr);
        store->SetInt("audio.music", 80);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(ParseFile(folder / settings_file::kFileName), (Values{{"audio.music", 80}}));
}

}  // namespace
}  // namespace platform
