#include "platform/settings/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "platform/settings/SettingsStoreTestSeam.h"

namespace platform {

namespace fs = std::filesystem;
using namespace settings_file;

namespace {

SettingsStoreTestSeam::FaultPoint& FaultPointSlot() {
    static SettingsStoreTestSeam::FaultPoint faultPoint;
    return faultPoint;
}

void ReachStep(SettingsFlushStep step) {
    if (FaultPointSlot()) {
        FaultPointSlot()(step);
    }
}

std::string ErrnoText(int errorNumber) {
    return std::generic_category().message(errorNumber);
}

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus ReadWholeFile(int folderFd, const char* name, std::string* text, int* errorNumber) {
    int fd = openat(folderFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *errorNumber = errno;
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    text->clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *errorNumber = errno;
            close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) {
            break;
        }
        text->append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return ReadStatus::Ok;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void RemoveIfPresent(int folderFd, const char* name) {
    (void)unlinkat(folderFd, name, 0);
}

}  // namespace

void SettingsStoreTestSeam::SetFaultPoint(FaultPoint faultPoint) {
    FaultPointSlot() = std::move(faultPoint);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& folder, std::string* error) {
    std::string scratch;
    std::string& message = error != nullptr ? *error : scratch;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        message =
            fmt::format("Cannot create the settings folder {}: {}", folder.string(), ec.message());
        return nullptr;
    }
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        message = fmt::format("Cannot open the settings folder {}: {}", folder.string(),
                              ErrnoText(errno));
        return nullptr;
    }
    // A lock file of its own, never replaced, so the lock outlives every rewrite of the settings
    // file. It is left in place on exit: deleting a lock file races with the next process.
    int lockFd = openat(folderFd, kLockFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        message = fmt::format("Cannot create the lock file {}: {}",
                              (folder / kLockFileName).string(), ErrnoText(errno));
        close(folderFd);
        return nullptr;
    }
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        int errorNumber = errno;
        close(lockFd);
        close(folderFd);
        if (errorNumber == EWOULDBLOCK) {
            message = fmt::format(
                "The settings folder {} is in use by another process (it holds the lock on {}); "
                "only one copy of the game may run at a time",
                folder.string(), (folder / kLockFileName).string());
        } else {
            message = fmt::format("Cannot lock {}: {}", (folder / kLockFileName).string(),
                                  ErrnoText(errorNumber));
        }
        return nullptr;
    }
    std::unique_ptr<SettingsStore> store(new SettingsStore(folder, lockFd, folderFd));
    if (!store->Load(&message)) {
        return nullptr;
    }
    return store;
}

SettingsStore::SettingsStore(fs::path folder, int lockFd, int folderFd)
    : folder_(std::move(folder)), lockFd_(lockFd), folderFd_(folderFd) {}

SettingsStore::~SettingsStore() {
    // close, not LOCK_UN: a forked child may share this lock, and only the last close of it
    // should let another process in.
    close(lockFd_);
    close(folderFd_);
}

std::string SettingsStore::PathOf(std::string_view name) const {
    return (folder_ / name).string();
}

bool SettingsStore::Load(std::string* error) {
    // Leftovers of a flush that was cut short; they never hold the only copy of anything.
    RemoveIfPresent(folderFd_, kTempFileName);
    RemoveIfPresent(folderFd_, kBackupTempFileName);

    std::string text;
    int errorNumber = 0;
    std::string problem;
    bool fileDamaged = false;
    switch (ReadWholeFile(folderFd_, kFileName, &text, &errorNumber)) {
        case ReadStatus::Failed:
            *error = fmt::format("Cannot read the settings file {}: {}", PathOf(kFileName),
                                 ErrnoText(errorNumber));
            return false;
        case ReadStatus::Ok: {
            std::string reason;
            if (std::optional<Values> values = Parse(text, &reason)) {
                values_ = std::move(*values);
                fileIsGood_ = true;
                return true;
            }
            fileDamaged = true;
            if (renameat(folderFd_, kFileName, folderFd_, kCorruptFileName) == 0) {
                problem = fmt::format("Settings file {} is damaged ({}); kept it as {}",
                                      PathOf(kFileName), reason, PathOf(kCorruptFileName));
            } else {
                problem =
                    fmt::format("Settings file {} is damaged ({}) and cannot be moved aside ({})",
                                PathOf(kFileName), reason, ErrnoText(errno));
            }
            break;
        }
        case ReadStatus::Missing:
            problem = fmt::format("Settings file {} is missing", PathOf(kFileName));
            break;
    }

    switch (ReadWholeFile(folderFd_, kBackupFileName, &text, &errorNumber)) {
        case ReadStatus::Missing:
            if (fileDamaged) {
                Log::ErrorF("{}; there is no backup, so settings start from defaults", problem);
            }
            // Otherwise this is the first run.
            return true;
        case ReadStatus::Failed:
            Log::ErrorF("{}; the backup {} cannot be read ({}), so settings start from defaults",
                        problem, PathOf(kBackupFileName), ErrnoText(errorNumber));
            return true;
        case ReadStatus::Ok:
            break;
    }
    std::string reason;
    std::optional<Values> values = Parse(text, &reason);
    if (!values) {
        // Moved aside so the next flush starts a fresh backup rather than keeping a bad one.
        (void)renameat(folderFd_, kBackupFileName, folderFd_, kCorruptBackupFileName);
        Log::ErrorF(
            "{}; the backup {} is damaged too ({}) and was kept as {}, so settings start "
            "from defaults",
            problem, PathOf(kBackupFileName), reason, PathOf(kCorruptBackupFileName));
        return true;
    }
    values_ = std::move(*values);
    // The settings file itself is gone, so the restored values still have to be written.
    dirty_ = true;
    std::string line =
        fmt::format("{}; restored the last good copy from {}", problem, PathOf(kBackupFileName));
    if (fileDamaged) {
        Log::Error(line);
    } else {
        Log::Info(line);
    }
    return true;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second != value) {
            it->second = value;
            dirty_ = true;
        }
        return;
    }
    // Checked here rather than at flush time, where a bad key would make every save fail.
    if (!IsStorableKey(key)) {
        Log::ErrorF("Settings key of {} bytes is not valid UTF-8 and was not stored", key.size());
        return;
    }
    values_.emplace(key, value);
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

bool SettingsStore::FailFlush(std::string_view what, int errorNumber) {
    Log::ErrorF("Could not save settings: {}: {}", what, ErrnoText(errorNumber));
    return false;
}

bool SettingsStore::Flush() {
    if (!dirty_) {
        return true;
    }
    const std::string text = Serialize(values_);

    int fd = openat(folderFd_, kTempFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return FailFlush(fmt::format("cannot create {}", PathOf(kTempFileName)), errno);
    }
    if (!WriteAll(fd, text) || fsync(fd) != 0) {
        int errorNumber = errno;
        close(fd);
        RemoveIfPresent(folderFd_, kTempFileName);
        return FailFlush(fmt::format("cannot write {}", PathOf(kTempFileName)), errorNumber);
    }
    if (close(fd) != 0) {
        int errorNumber = errno;
        RemoveIfPresent(folderFd_, kTempFileName);
        return FailFlush(fmt::format("cannot write {}", PathOf(kTempFileName)), errorNumber);
    }
    ReachStep(SettingsFlushStep::TempFileWritten);

    if (fileIsGood_) {
        // The file about to be replaced becomes the backup. Linking keeps its own blocks (a copy
        // of the new file would share its fate), and going through a temporary name replaces the
        // backup atomically too.
        RemoveIfPresent(folderFd_, kBackupTempFileName);
        if (linkat(folderFd_, kFileName, folderFd_, kBackupTempFileName, 0) != 0 ||
            renameat(folderFd_, kBackupTempFileName, folderFd_, kBackupFileName) != 0) {
            int errorNumber = errno;
            RemoveIfPresent(folderFd_, kBackupTempFileName);
            RemoveIfPresent(folderFd_, kTempFileName);
            return FailFlush(fmt::format("cannot update the backup {}", PathOf(kBackupFileName)),
                             errorNumber);
        }
        // rename() does nothing when both names already link the same file, which happens when
        // an earlier flush was cut short right here; the temporary name would linger.
        RemoveIfPresent(folderFd_, kBackupTempFileName);
    }
    ReachStep(SettingsFlushStep::BackupUpdated);

    if (renameat(folderFd_, kTempFileName, folderFd_, kFileName) != 0) {
        int errorNumber = errno;
        RemoveIfPresent(folderFd_, kTempFileName);
        return FailFlush(fmt::format("cannot replace {}", PathOf(kFileName)), errorNumber);
    }
    fileIsGood_ = true;
    ReachStep(SettingsFlushStep::FileReplaced);

    if (fsync(folderFd_) != 0) {
        return FailFlush(fmt::format("{} was replaced but the folder cannot be synced, so the "
                                     "change may not survive a power loss",
                                     PathOf(kFileName)),
                         errno);
    }
    dirty_ = false;
    return true;
}

}  // namespace platform
