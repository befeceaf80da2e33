/*
 * Carries out saves on a thread of its own, so that callers only pass work in and later collect
 * the outcome. Hand puts a job in a single slot, Run takes it out and passes its text to Save, and
 * the result gathers in report_ until TakeReport empties it. The mutex guards the slot, the flags
 * and the report, but is released while text is made and written. Tests can hook into the steps of
 * Save through one process-wide fault point.
 */
#include "platform/settings/SettingsWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <utility>

#include "platform/settings/SettingsFolderIo.h"
#include "platform/settings/SettingsStoreTestSeam.h"

namespace platform {

using namespace settings_file;
using settings_io::ErrnoText;
using settings_io::RemoveIfPresent;
using settings_io::WriteSynced;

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

}  // namespace

std::string SettingsWriter::FailureLine(const std::string& what, int errorNumber) const {
    return fmt::format(
        "Could not save {}: {}: {}. The {} saved before stay as they are; saving is "
        "tried again after the next change or in a few seconds",
        names_.what, what, ErrnoText(errorNumber), names_.what);
}

void SettingsStoreTestSeam::SetFaultPoint(FaultPoint faultPoint) {
    FaultPointSlot() = std::move(faultPoint);
}

SettingsWriter::SettingsWriter(int folderFd, std::filesystem::path folder,
                               std::optional<std::string> currentText, FileNames names)
    : folderFd_(folderFd),
      folder_(std::move(folder)),
      names_(names),
      currentText_(std::move(currentText)) {
    // Started in the body, once every other member is initialized, because Run uses them at once.
    thread_ = std::thread([this] { Run(); });
}

SettingsWriter::~SettingsWriter() {
    {
        // Set under the mutex so that Run cannot miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SettingsWriter::Hand(Values values, std::uint64_t generation) {
    // Only the move happens on the caller's thread; Serialize runs later, on the writer thread.
    Hand([values = std::move(values)] { return Serialize(values); }, generation);
}

void SettingsWriter::Hand(TextMaker makeText, std::uint64_t generation) {
    // The job it replaces, if any, is destroyed outside the lock.
    std::optional<Job> replaced;
    {
        std::lock_guard lock(mutex_);
        // With generation 5 being saved, handing over 6 and then 7 drops 6, and the next save
        // writes 7.
        replaced = std::exchange(pending_, Job{std::move(makeText), generation});
    }
    wake_.notify_one();
}

void SettingsWriter::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Run empties pending_ before the save starts, so saving_ must be checked too.
    idle_.wait(lock, [this] { return !pending_ && !saving_; });
}

std::optional<SettingsWriter::Report> SettingsWriter::TakeReport() {
    // Checked without the lock first: the end of every frame asks, and nearly always nothing
    // has finished.
    if (!reportReady_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    // Flag and report are reset under the lock Run sets them under, so a save finishing now is
    // left for the next call.
    reportReady_.store(false, std::memory_order_relaxed);
    return std::exchange(report_, Report{});
}

void SettingsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
        // A pending job is taken even when stopping, which is how the destructor gets the last
        // save written.
        if (!pending_) {
            return;  // stopping, and nothing is left to write
        }
        Job job = std::move(*pending_);
        pending_.reset();
        saving_ = true;
        lock.unlock();
        std::optional<std::string> failure = Save(job.makeText());
        job.makeText = nullptr;  // what it holds is let go of outside the lock
        lock.lock();
        saving_ = false;
        // Results add up until collected: if generation 3 fails and 4 succeeds, the report holds
        // the failure line of 3, savedGeneration 4 and lastFailed false.
        if (failure) {
            if (!report_.firstFailure) {
                report_.firstFailure = std::move(failure);
            }
            report_.lastFailed = true;
        } else {
            report_.savedGeneration = job.generation;
            report_.lastFailed = false;
        }
        reportReady_.store(true, std::memory_order_release);
        idle_.notify_all();
    }
}

std::string SettingsWriter::PathOf(const char* name) const {
    return (folder_ / name).string();
}

std::optional<std::string> SettingsWriter::Save(const std::string& text) {
    ReachStep(SettingsFlushStep::WriteStarted);

    if (int errorNumber = WriteSynced(folderFd_, names_.temp, text)) {
        return FailureLine(fmt::format("cannot write {}", PathOf(names_.temp)), errorNumber);
    }
    ReachStep(SettingsFlushStep::TempFileWritten);

    // Without a good current file the backup is left untouched, as it may be the only good copy.
    if (currentText_) {
        // A copy rather than a link: a second name for the current file would share every
        // later damage to it, and a crash between linking and renaming would leave the two
        // names on one file.
        int errorNumber = WriteSynced(folderFd_, names_.backupTemp, *currentText_);
        if (errorNumber == 0 &&
            renameat(folderFd_, names_.backupTemp, folderFd_, names_.backup) != 0) {
            // Kept before the clean-up below, whose own calls may overwrite errno.
            errorNumber = errno;
        }
        if (errorNumber != 0) {
            RemoveIfPresent(folderFd_, names_.backupTemp);
            RemoveIfPresent(folderFd_, names_.temp);
            return FailureLine(fmt::format("cannot update the backup {}", PathOf(names_.backup)),
                               errorNumber);
        }
    }
    ReachStep(SettingsFlushStep::BackupUpdated);

    if (renameat(folderFd_, names_.temp, folderFd_, names_.file) != 0) {
        const int errorNumber = errno;
        RemoveIfPresent(folderFd_, names_.temp);
        return FailureLine(fmt::format("cannot replace {}", PathOf(names_.file)), errorNumber);
    }
    // Updated as soon as the rename succeeds, even if the sync below fails, because this text is
    // now the file the next save must back up.
    currentText_ = text;
    ReachStep(SettingsFlushStep::FileReplaced);

    // A failure here leaves the generation unsaved, so the store stays dirty and tries again.
    if (fsync(folderFd_) != 0) {
        return FailureLine(fmt::format("{} was replaced but the folder cannot be synced, so the "
                                       "change may not survive a power loss",
                                       PathOf(names_.file)),
                           errno);
    }
    return std::nullopt;
}

}  // namespace platform
