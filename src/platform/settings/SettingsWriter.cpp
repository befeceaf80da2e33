/*
 * Runs saves on a worker thread: Hand puts a job in a one-place slot under the mutex and wakes
 * Run, which takes it out, lets Save do the disk work unlocked and merges the outcome into a
 * report for TakeReport. The mutex guards the slot, the two flags and the report, while
 * currentText_ belongs to the worker and follows what settings.json holds. The folder descriptor
 * is not closed here, so its owner keeps it open until the destructor has joined the thread.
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

std::string FailureLine(const std::string& what, int errorNumber) {
    return fmt::format(
        "Could not save settings: {}: {}. The settings saved before stay as they are; saving is "
        "tried again after the next change or in a few seconds",
        what, ErrnoText(errorNumber));
}

}  // namespace

void SettingsStoreTestSeam::SetFaultPoint(FaultPoint faultPoint) {
    FaultPointSlot() = std::move(faultPoint);
}

SettingsWriter::SettingsWriter(int folderFd, std::filesystem::path folder,
                               std::optional<std::string> currentText)
    : folderFd_(folderFd), folder_(std::move(folder)), currentText_(std::move(currentText)) {
    thread_ = std::thread([this] { Run(); });
}

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot test its wait condition, miss the change
        // and then sleep through the notification; the join would then wait forever.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SettingsWriter::Hand(Values values, std::uint64_t generation) {
    {
        std::lock_guard lock(mutex_);
        // Generation 5 handed over while 3 is being saved and 4 waits replaces 4, whose values are
        // then not written; savedGeneration goes from 3 to 5.
        pending_ = Job{std::move(values), generation};
    }
    wake_.notify_one();
}

void SettingsWriter::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // The slot is emptied before the disk work starts, so an empty slot alone would not mean idle.
    idle_.wait(lock, [this] { return !pending_ && !saving_; });
}

std::optional<SettingsWriter::Report> SettingsWriter::TakeReport() {
    // Checked without the lock first: the end of every frame asks, and nearly always nothing
    // has finished.
    if (!reportReady_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    // The flag and the report change together under the lock, so a save that finishes after the
    // check above is either in this report or raises the flag again.
    reportReady_.store(false, std::memory_order_relaxed);
    return std::exchange(report_, Report{});
}

void SettingsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
        if (!pending_) {
            return;  // stopping, and nothing is left to write
        }
        Job job = std::move(*pending_);
        pending_.reset();
        saving_ = true;
        lock.unlock();
        std::optional<std::string> failure = Save(job.values);
        lock.lock();
        saving_ = false;
        if (failure) {
            // Outcomes add up until they are collected: a failure followed by a good save of
            // generation 7 leaves firstFailure set, savedGeneration 7 and lastFailed false.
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

std::optional<std::string> SettingsWriter::Save(const Values& values) {
    const std::string text = Serialize(values);
    ReachStep(SettingsFlushStep::WriteStarted);

    if (int errorNumber = WriteSynced(folderFd_, kTempFileName, text)) {
        return FailureLine(fmt::format("cannot write {}", PathOf(kTempFileName)), errorNumber);
    }
    ReachStep(SettingsFlushStep::TempFileWritten);

    if (currentText_) {
        // A copy rather than a link: a second name for the current file would share every
        // later damage to it, and a crash between linking and renaming would leave the two
        // names on one file.
        int errorNumber = WriteSynced(folderFd_, kBackupTempFileName, *currentText_);
        if (errorNumber == 0 &&
            renameat(folderFd_, kBackupTempFileName, folderFd_, kBackupFileName) != 0) {
            // Kept at once, because the removals below may change errno.
            errorNumber = errno;
        }
        if (errorNumber != 0) {
            RemoveIfPresent(folderFd_, kBackupTempFileName);
            RemoveIfPresent(folderFd_, kTempFileName);
            return FailureLine(fmt::format("cannot update the backup {}", PathOf(kBackupFileName)),
                               errorNumber);
        }
    }
    ReachStep(SettingsFlushStep::BackupUpdated);

    if (renameat(folderFd_, kTempFileName, folderFd_, kFileName) != 0) {
        const int errorNumber = errno;
        RemoveIfPresent(folderFd_, kTempFileName);
        return FailureLine(fmt::format("cannot replace {}", PathOf(kFileName)), errorNumber);
    }
    // Updated before the folder sync, whose failure does not undo the rename: the next backup has
    // to match the file now in place.
    currentText_ = text;
    ReachStep(SettingsFlushStep::FileReplaced);

    // The renames live in the folder's entries, which syncing the files themselves does not cover.
    if (fsync(folderFd_) != 0) {
        return FailureLine(fmt::format("{} was replaced but the folder cannot be synced, so the "
                                       "change may not survive a power loss",
                                       PathOf(kFileName)),
                           errno);
    }
    return std::nullopt;
}

}  // namespace platform
