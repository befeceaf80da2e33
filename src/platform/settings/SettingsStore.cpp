#include "platform/settings/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "platform/settings/SettingsFolderIo.h"
#include "platform/settings/SettingsWriter.h"

namespace platform {

namespace fs = std::filesystem;
using namespace settings_file;
using settings_io::ErrnoText;
using settings_io::ReadBounded;
using settings_io::ReadResult;
using settings_io::ReadStatus;
using settings_io::RemoveIfPresent;

namespace {

// Failed saves are tried again after the next change, or after this back-off without one,
// doubling up to the longest.
constexpr double kFirstBackOffSeconds = 2.0;
constexpr double kLongestBackOffSeconds = 32.0;

// The file around the values, and what one entry can add to it at most: every byte of a key
// may need six characters once escaped, and the line holds the indent, quotes, a colon, a
// number of up to eleven characters and a comma.
constexpr std::size_t kFileOverheadBytes = 96;
// An upper bound, not the real size: "audio.music" has 11 bytes and counts as 6 * 11 + 32 = 98.
// The value has no part in it, because the 32 already leaves room for the longest number.
std::size_t EntryBytesBound(std::string_view key) {
    return 6 * key.size() + 32;
}

// Why a settings file that read like this is never read, or empty when it can be.
std::string WhyNeverRead(const std::string& path, const ReadResult& read) {
    switch (read.status) {
        case ReadStatus::NotRegular:
            return fmt::format("{} is not a regular file", path);
        case ReadStatus::Failed:
            return fmt::format("{} cannot be read ({})", path, ErrnoText(read.errorNumber));
        default:
            return {};
    }
}

// The steady clock does not jump when the system time is set, so a back-off can neither stall nor
// end early because of that. Its zero point is arbitrary; only differences mean anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& folder, std::string* error) {
    std::string scratch;
    std::string& message = error != nullptr ? *error : scratch;
    std::string unusable;
    int folderFd = -1;
    int lockFd = -1;

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        unusable = fmt::format("the settings folder {} cannot be created ({})", folder.string(),
                               ec.message());
    } else if (folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd < 0) {
        unusable = fmt::format("the settings folder {} cannot be opened ({})", folder.string(),
                               ErrnoText(errno));
    }

    if (folderFd >= 0) {
        // Decided before the lock file is made: a folder whose settings file the store never
        // reads (a folder, a FIFO, a device, one it may not read) is left exactly as it is. The
        // limit of 0 looks at the file without reading any of it.
        unusable = WhyNeverRead((folder / kFileName).string(), ReadBounded(folderFd, kFileName, 0));
        // A lock file of its own, never replaced, so the lock outlives every rewrite of the
        // settings file. It is left in place on exit: deleting a lock file races with the next
        // process.
        if (unusable.empty()) {
            lockFd =
                openat(folderFd, kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (lockFd < 0) {
                unusable = fmt::format("the lock file {} cannot be created ({})",
                                       (folder / kLockFileName).string(), ErrnoText(errno));
            }
        }
        if (lockFd < 0) {
            // A folder this process cannot write, or must leave alone, may still be held by one
            // that can.
            lockFd = openat(folderFd, kLockFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            const int errorNumber = errno;
            close(lockFd);
            lockFd = -1;
            if (errorNumber == EWOULDBLOCK) {
                close(folderFd);
                message = fmt::format(
                    "The settings folder {} is in use by another process (it holds the lock on "
                    "{}); only one copy of the game may run at a time",
                    folder.string(), (folder / kLockFileName).string());
                return nullptr;
            }
            if (unusable.empty()) {
                unusable = fmt::format("{} cannot be locked ({})",
                                       (folder / kLockFileName).string(), ErrnoText(errorNumber));
            }
        }
        if (unusable.empty() && faccessat(folderFd, ".", W_OK, AT_EACCESS) != 0) {
            unusable = fmt::format("the settings folder {} cannot be written to ({})",
                                   folder.string(), ErrnoText(errno));
        }
    }

    std::unique_ptr<SettingsStore> store(new SettingsStore(folder, lockFd, folderFd));
    if (!unusable.empty()) {
        store->TurnSavingOff(unusable);
    }
    store->Load();
    return store;
}

// The size bound starts at the overhead of an empty file, which is what a first run needs, since
// Load sets no values then.
SettingsStore::SettingsStore(fs::path folder, int lockFd, int folderFd)
    : folder_(std::move(folder)),
      lockFd_(lockFd),
      folderFd_(folderFd),
      fileBytesBound_(kFileOverheadBytes),
      clock_(SteadySeconds) {}

SettingsStore::~SettingsStore() {
    // The writer finishes the save it was handed before the lock goes.
    writer_.reset();
    // close, not LOCK_UN: a forked child may share this lock, and only the last close of it
    // should let another process in.
    if (lockFd_ >= 0) {
        close(lockFd_);
    }
    // The writer was given this descriptor too, so it has to be gone before the number is closed
    // and can be reused.
    if (folderFd_ >= 0) {
        close(folderFd_);
    }
}

// Used for messages; the file operations take the bare name relative to folderFd_.
std::string SettingsStore::PathOf(std::string_view name) const {
    return (folder_ / name).string();
}

// Nothing turns saving on again during the run. This just records the reason; AnnounceSavingOff
// logs it once it is known which values are in use.
void SettingsStore::TurnSavingOff(const std::string& reason) {
    if (!savingOff_) {
        savingOff_ = true;
        savingOffReason_ = reason;
    }
}

// The rename replaces an earlier file of the aside name, so the latest damaged copy is the one
// kept. If it fails, loading carries on and the note says why.
void SettingsStore::MoveAside(const char* name, const char* asideName, std::string& note) {
    if (renameat(folderFd_, name, folderFd_, asideName) == 0) {
        note += fmt::format("; kept it as {}", PathOf(asideName));
    } else {
        note += fmt::format(" and it cannot be moved aside ({})", ErrnoText(errno));
    }
}

void SettingsStore::Load() {
    if (folderFd_ < 0) {
        AnnounceSavingOff("the default values");
        return;
    }
    if (!savingOff_) {
        // Leftovers of a save that was cut short; they never hold the only copy of anything.
        RemoveIfPresent(folderFd_, kTempFileName);
        RemoveIfPresent(folderFd_, kBackupTempFileName);
    }

    ReadResult file = ReadBounded(folderFd_, kFileName, kMaximumFileBytes);
    std::string problem;
    switch (file.status) {
        case ReadStatus::Ok: {
            std::string reason;
            if (std::optional<Values> values = Parse(file.text, &reason)) {
                SetLoadedValues(std::move(*values));
                fileText_ = std::move(file.text);
                if (savingOff_) {
                    AnnounceSavingOff(fmt::format("the values of {}", PathOf(kFileName)));
                } else {
                    SeparateBackupFromFile();
                }
                return;
            }
            problem = fmt::format("Settings file {} is damaged ({})", PathOf(kFileName), reason);
            LoadBackup(problem, /*fileDamaged=*/true);
            return;
        }
        case ReadStatus::TooLarge:
            problem = fmt::format(
                "Settings file {} is damaged (larger than {} bytes, so it was "
                "not read)",
                PathOf(kFileName), kMaximumFileBytes);
            LoadBackup(problem, /*fileDamaged=*/true);
            return;
        case ReadStatus::Missing:
            LoadBackup(fmt::format("Settings file {} is missing", PathOf(kFileName)),
                       /*fileDamaged=*/false);
            return;
        case ReadStatus::NotRegular:
        case ReadStatus::Failed:
            TurnSavingOff(WhyNeverRead(PathOf(kFileName), file));
            LoadBackup({}, /*fileDamaged=*/false);
            return;
    }
}

// `problem` is taken by value because MoveAside appends to it. The backup is read first and judged
// afterwards: `values` set means it is good, `backupProblem` set means it exists but is unusable,
// and neither means there is none.
void SettingsStore::LoadBackup(std::string problem, bool fileDamaged) {
    if (fileDamaged && !savingOff_) {
        MoveAside(kFileName, kCorruptFileName, problem);
    }
    ReadResult backup = ReadBounded(folderFd_, kBackupFileName, kMaximumFileBytes);
    std::optional<Values> values;
    std::string backupProblem;
    bool backupDamaged = false;
    switch (backup.status) {
        case ReadStatus::Ok: {
            std::string reason;
            values = Parse(backup.text, &reason);
            if (!values) {
                backupDamaged = true;
                backupProblem = fmt::format("the backup {} is damaged too ({})",
                                            PathOf(kBackupFileName), reason);
            }
            break;
        }
        case ReadStatus::TooLarge:
            backupDamaged = true;
            backupProblem = fmt::format("the backup {} is damaged too (larger than {} bytes)",
                                        PathOf(kBackupFileName), kMaximumFileBytes);
            break;
        case ReadStatus::Missing:
            break;
        case ReadStatus::NotRegular:
            backupProblem =
                fmt::format("the backup {} is not a regular file", PathOf(kBackupFileName));
            break;
        case ReadStatus::Failed:
            backupProblem = fmt::format("the backup {} cannot be read ({})",
                                        PathOf(kBackupFileName), ErrnoText(backup.errorNumber));
            break;
    }

    // With saving off, the outcome is folded into the single announcement, and even a damaged
    // backup stays where it is.
    if (savingOff_) {
        std::string kept = values
                               ? fmt::format("the values of the backup {}", PathOf(kBackupFileName))
                               : std::string("the default values");
        if (!problem.empty()) {
            kept += fmt::format(" ({})", problem);
        }
        if (!backupProblem.empty()) {
            kept += fmt::format(" ({})", backupProblem);
        }
        if (values) {
            SetLoadedValues(std::move(*values));
        }
        AnnounceSavingOff(kept);
        return;
    }

    if (values) {
        SetLoadedValues(std::move(*values));
        // The settings file itself is gone, so the restored values still have to be written.
        changeGeneration_ = 1;
        std::string line = fmt::format("{}; restored the last good copy from {}", problem,
                                       PathOf(kBackupFileName));
        if (fileDamaged) {
            Log::Error(line);
        } else {
            Log::Info(line);
        }
        return;
    }
    if (backup.status == ReadStatus::Missing) {
        if (fileDamaged) {
            Log::ErrorF("{}; there is no backup, so settings start from defaults", problem);
        }
        return;  // otherwise this is the first run
    }
    if (backupDamaged) {
        // Moved aside so the next save starts a fresh backup rather than keeping a bad one.
        MoveAside(kBackupFileName, kCorruptBackupFileName, backupProblem);
    }
    // Reached when the settings file is missing or damaged and a backup exists but cannot be used.
    // The map stays empty and the store clean, so nothing is written until a setting changes.
    Log::ErrorF("{}; {}, so settings start from defaults", problem, backupProblem);
}

void SettingsStore::SeparateBackupFromFile() {
    // An older build kept the backup as a second link to the file it replaced, and a crash at
    // the wrong moment left both names on the current file: damage to it would reach the
    // backup too. The backup becomes a copy of its own.
    if (!settings_io::SameFile(folderFd_, kFileName, kBackupFileName)) {
        return;
    }
    // Writing straight into the backup would truncate the file both names share, settings
    // included. A new file renamed over the backup's name swaps that one link and leaves the
    // settings file untouched.
    int errorNumber = settings_io::WriteSynced(folderFd_, kBackupTempFileName, *fileText_);
    if (errorNumber == 0 &&
        renameat(folderFd_, kBackupTempFileName, folderFd_, kBackupFileName) != 0) {
        errorNumber = errno;
    }
    // Syncing the folder makes the rename itself last through a power loss; WriteSynced synced
    // just the file's content.
    if (errorNumber == 0 && fsync(folderFd_) != 0) {
        errorNumber = errno;
    }
    if (errorNumber != 0) {
        RemoveIfPresent(folderFd_, kBackupTempFileName);
        Log::ErrorF(
            "The backup {} is the same file as {} and cannot be made a copy of its own "
            "({}); the next save does that",
            PathOf(kBackupFileName), PathOf(kFileName), ErrnoText(errorNumber));
        return;
    }
    Log::InfoF("The backup {} was the same file as {}; it is a copy of its own now",
               PathOf(kBackupFileName), PathOf(kFileName));
}

void SettingsStore::AnnounceSavingOff(const std::string& valuesKept) {
    Log::ErrorF(
        "Settings will not be kept this run: {}. The game goes on with {} and changes "
        "nothing on disk",
        savingOffReason_, valuesKept);
}

// Computes the bound afresh: the two keys "audio.music" and "audio.sound" give 96 + 98 + 98 = 292.
// Generations are left alone, so a caller that needs the values written must mark them changed
// itself.
void SettingsStore::SetLoadedValues(Values values) {
    values_ = std::move(values);
    fileBytesBound_ = kFileOverheadBytes;
    for (const auto& [key, value] : values_) {
        fileBytesBound_ += EntryBytesBound(key);
    }
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

// Counts changes, not differences: going from 80 to 70 and back to 80 raises the generation by two
// and leaves the store dirty.
void SettingsStore::Changed() {
    ++changeGeneration_;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // A key already in the map skips the checks below: it passed them when it was added or came
    // from a parsed file, and a new value does not alter the size bound.
    if (it != values_.end()) {
        if (it->second != value) {
            it->second = value;
            Changed();
        }
        return;
    }
    // Checked here rather than at save time, where a bad key would make every save fail.
    if (!IsStorableKey(key)) {
        Log::ErrorF("Settings key of {} bytes is not valid UTF-8 and was not stored", key.size());
        return;
    }
    // The bound is generous, so a loaded file within the limit can already exceed it. Its keys can
    // then still be changed or deleted, but new ones are refused until enough are gone.
    if (fileBytesBound_ + EntryBytesBound(key) > kMaximumFileBytes) {
        Log::ErrorF(
            "Settings key of {} bytes was not stored: the settings file would pass its "
            "limit of {} bytes",
            key.size(), kMaximumFileBytes);
        return;
    }
    values_.emplace(key, value);
    fileBytesBound_ += EntryBytesBound(key);
    Changed();
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Takes off exactly what the key added, so the bound stays the sum over the map. Deleting
        // an unknown key does not make the store dirty.
        fileBytesBound_ -= EntryBytesBound(key);
        values_.erase(it);
        Changed();
    }
}

// If generation 1 is being saved when a change makes it 2, the report of 1 still leaves the store
// dirty, and the later change is not lost.
bool SettingsStore::IsDirty() const {
    return !savingOff_ && changeGeneration_ != savedGeneration_;
}

void SettingsStore::HandToWriter() {
    // The writer is created at the first save, so a run that changes nothing has none. The reset
    // is needed because a moved-from optional still counts as holding a value.
    if (!writer_) {
        writer_ = std::make_unique<SettingsWriter>(folderFd_, folder_, std::move(fileText_));
        fileText_.reset();
    }
    writer_->Hand(values_, changeGeneration_);
    handedGeneration_ = changeGeneration_;
}

void SettingsStore::TakeWriterReport() {
    if (!writer_) {
        return;
    }
    std::optional<SettingsWriter::Report> report = writer_->TakeReport();
    if (!report) {
        return;
    }
    if (report->savedGeneration) {
        // A saved generation counts even if the report also says that the last save failed; max
        // keeps the number from going backwards.
        savedGeneration_ = std::max(savedGeneration_, *report->savedGeneration);
    }
    if (report->firstFailure && !failureLogged_) {
        Log::Error(*report->firstFailure);
        failureLogged_ = true;
    }
    if (report->lastFailed) {
        failing_ = true;
        // Successive failures wait 2, 4, 8, 16 and then 32 seconds, counted from when the report
        // is taken. A success sets this back to 0, so the next failure starts at 2 again.
        backOffSeconds_ = backOffSeconds_ == 0.0
                              ? kFirstBackOffSeconds
                              : std::min(backOffSeconds_ * 2.0, kLongestBackOffSeconds);
        retryAt_ = clock_() + backOffSeconds_;
        return;
    }
    failing_ = false;
    backOffSeconds_ = 0.0;
    // Logged only if a failure line went out before, and clearing the flag lets a later failure be
    // logged anew.
    if (failureLogged_) {
        Log::InfoF("Settings are saved again in {}", folder_.string());
        failureLogged_ = false;
    }
}

void SettingsStore::SaveInBackground() {
    if (savingOff_) {
        return;
    }
    // Taken first, so that a save which has just finished is not mistaken for work still to do.
    TakeWriterReport();
    if (!IsDirty()) {
        return;
    }
    // While a first save is running the store is dirty but unchanged since the hand-over, so
    // nothing is handed again. A new change goes out at once, even during a back-off.
    const bool changedSinceHanded = changeGeneration_ != handedGeneration_;
    if (changedSinceHanded || (failing_ && clock_() >= retryAt_)) {
        HandToWriter();
    }
}

void SettingsStore::WaitForWriter() {
    if (writer_) {
        writer_->WaitUntilIdle();
        TakeWriterReport();
    }
}

bool SettingsStore::Flush() {
    if (savingOff_) {
        return true;
    }
    // A save in progress may already cover the latest values, in which case nothing more is
    // written. Otherwise the values are handed over regardless of any back-off, and the second
    // wait brings in the result.
    WaitForWriter();
    if (!IsDirty()) {
        return true;
    }
    HandToWriter();
    WaitForWriter();
    return !IsDirty();
}

}  // namespace platform
