#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/settings/SettingsFile.h"

namespace platform {

// The names of one written file and its companions; plain C strings because they go straight to
// the *at() system calls.
struct WrittenFileNames {
    const char* file = settings_file::kFileName;
    const char* temp = settings_file::kTempFileName;
    const char* backup = settings_file::kBackupFileName;
    const char* backupTemp = settings_file::kBackupTempFileName;
    // What the failure lines call the file's content ("settings", "looks").
    const char* what = "settings";
};

// The settings store's background writer: one thread that puts the values it is handed on disk,
// so that the frame that changed a setting never waits for a disk. It is the only code that
// writes the store's files after the store has opened, so saves never interleave. Other files
// of the data folder that make the same promises (the looks file) use it too, with their own
// names and a text made on the writer thread from what the main thread handed over.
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

    using FileNames = WrittenFileNames;
    // Makes the whole text of a save; called on the writer thread.
    using TextMaker = std::function<std::string()>;

    // `currentText` is the good file as it is on disk (it becomes the next backup), or nothing
    // when there is no good file to keep.
    SettingsWriter(int folderFd, std::filesystem::path folder,
                   std::optional<std::string> currentText, FileNames names = {});
    // Finishes the save it was handed last, then stops the thread.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Hands the values of `generation` over; returns at once.
    void Hand(settings_file::Values values, std::uint64_t generation);
    // Hands over what makes the text of `generation`; returns at once.
    void Hand(TextMaker makeText, std::uint64_t generation);
    // Waits until everything handed over has been written or has failed.
    void WaitUntilIdle();
    // What finished since the last call; nothing when no save finished.
    std::optional<Report> TakeReport();

private:
    struct Job {
        TextMaker makeText;
        std::uint64_t generation = 0;
    };

    void Run();
    // One save; returns the error line, or nothing when the text reached the disk.
    std::optional<std::string> Save(const std::string& text);
    std::string PathOf(const char* name) const;
    std::string FailureLine(const std::string& what, int errorNumber) const;

    const int folderFd_;
    const std::filesystem::path folder_;
    const FileNames names_;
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
