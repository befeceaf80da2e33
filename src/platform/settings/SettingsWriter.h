#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/settings/SettingsFile.h"

namespace platform {

// The settings store's background writer: one thread that puts the values it is handed on disk,
// so that the frame that changed a setting never waits for a disk. It is the only code that
// writes the store's files after the store has opened, so saves never interleave.
//
// Every save is an atomic replace with its backup:
//   1. the new file is written as settings.json.tmp and synced;
//   2. the current settings.json, if it is a good file, is copied into settings.json.bak (through
//      settings.json.bak.tmp, synced and renamed): the backup is a file of its own, never a
//      second name for the current one, so damage to one never reaches the other;
//   3. settings.json.tmp is renamed over settings.json and the folder is synced.
// A crash at any moment leaves either the old or the new settings.json, and a good backup. A
// failed step removes its temporary file and leaves settings.json and the backup as they were.
//
// Values handed while a save runs replace each other: the thread always writes the newest.
class SettingsWriter {
public:
    // What the saves finished since the last report came to.
    struct Report {
        std::optional<std::uint64_t> savedGeneration;  // the newest one that reached the disk
        std::optional<std::string> firstFailure;       // the error line of the first that failed
        bool lastFailed = false;                       // whether the newest attempt failed
    };

    // `currentText` is the good settings.json as it is on disk (it becomes the next backup), or
    // nothing when there is no good file to keep.
    SettingsWriter(int folderFd, std::filesystem::path folder,
                   std::optional<std::string> currentText);
    // Finishes the save it was handed last, then stops the thread.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Hands the values of `generation` over; returns at once.
    void Hand(settings_file::Values values, std::uint64_t generation);
    // Waits until everything handed over has been written or has failed.
    void WaitUntilIdle();
    // What finished since the last call; nothing when no save finished.
    std::optional<Report> TakeReport();

private:
    struct Job {
        settings_file::Values values;
        std::uint64_t generation = 0;
    };

    void Run();
    // One save; returns the error line, or nothing when the values reached the disk.
    std::optional<std::string> Save(const settings_file::Values& values);
    std::string PathOf(const char* name) const;

    const int folderFd_;
    const std::filesystem::path folder_;
    // Touched by the writer thread only.
    std::optional<std::string> currentText_;

    std::mutex mutex_;
    std::condition_variable wake_;  // a job was handed over, or the writer is to stop
    std::condition_variable idle_;  // a save finished
    std::optional<Job> pending_;
    bool saving_ = false;
    bool stopping_ = false;
    Report report_;
    std::atomic<bool> reportReady_{false};
    std::thread thread_;
};

}  // namespace platform
