#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/SettingsFile.h"

namespace platform {

class SettingsWriter;

// The player's settings: integers by string key, kept in one human-readable file in a folder
// (format in docs/settings-file.md).
//
// - Saving replaces the file atomically (temporary file, fsync, rename, fsync of the folder), so
//   a crash or power loss at any moment leaves either the old or the new file. Saves run on a
//   background writer: the end of a frame only hands the values over.
// - A failed save is logged once (and once more when saving works again), leaves the files on
//   disk as they were and is tried again after the next change or after a back-off.
// - A damaged file is detected by its checksum and a strict parse, kept aside as
//   settings.json.corrupt, and replaced by the backup of the previous good file, which is a file
//   of its own. Only regular files of at most kMaximumFileBytes are read, without blocking.
// - Only one process at a time may use the folder.
// - Keys this build does not know about are kept and written back.
// - A folder the store cannot use (read-only, not a folder, a settings file that is a folder or
//   cannot be read) does not stop the game: the store says so in one error line and keeps the
//   values of the run in memory, from the backup or the defaults; nothing on disk is changed.
//
// Used from the main thread only; the writer thread is the store's own.
class SettingsStore {
public:
    // The store writes a few KiB; a file above this is damaged and is never read whole.
    static constexpr std::size_t kMaximumFileBytes = 256 * 1024;

    // Opens the store kept in `folder` (created if missing) and takes the single-writer lock.
    // Returns null and fills `error` with a clear message only when another process holds the
    // folder; a folder that cannot be used gives a store that keeps its values in memory.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder,
                                               std::string* error);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // Waits for the save in progress, then releases the lock. Changes that were never handed to
    // the writer (by SaveInBackground or Flush) are not written: the engine flushes on quit.
    ~SettingsStore();

    int GetInt(std::string_view key, int defaultValue) const;
    // Marks the store dirty only if the value changed. Keys must be valid UTF-8, and a new key
    // must leave the file within kMaximumFileBytes; others are logged and ignored.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Whether values changed since they last reached the disk. Never true while saving is off.
    bool IsDirty() const;
    // Whether this run keeps its values in memory only (the folder could not be used).
    bool IsSavingOff() const { return savingOff_; }

    // The end of a frame: hands the values to the writer if they changed since the last
    // hand-over, or if the last save failed and its back-off is over; returns at once. Also
    // reports what the writer finished (the failure line, the line that saving works again).
    void SaveInBackground();
    // Saves now and waits: returns true when the values are on disk. False (after one error
    // line, the first time saving fails) leaves the files on disk as they were and the store
    // dirty. With saving off it does nothing and returns true.
    bool Flush();

    // Waits for the save in progress, if any, and reports how it went, as the next
    // SaveInBackground would: how a test sees the end of a background save.
    void WaitForWriter();

    // Where the back-off of failed saves reads the time, in seconds; for tests.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

private:
    SettingsStore(std::filesystem::path folder, int lockFd, int folderFd);

    std::string PathOf(std::string_view name) const;
    void Load();
    // Settles the loss of settings.json (damaged, too large, missing or unusable) from the
    // backup; `problem` says what happened to settings.json.
    void LoadBackup(std::string problem, bool fileDamaged);
    void SeparateBackupFromFile();
    void SetLoadedValues(settings_file::Values values);
    // Saving is off for the run, because of `reason`; the first reason is the one reported.
    void TurnSavingOff(const std::string& reason);
    // The one line that says saving is off, with the values the run goes on with.
    void AnnounceSavingOff(const std::string& valuesKept);
    // Renames a damaged file aside and says so in `note`.
    void MoveAside(const char* name, const char* asideName, std::string& note);
    void HandToWriter();
    void TakeWriterReport();
    void Changed();

    std::filesystem::path folder_;
    int lockFd_ = -1;
    int folderFd_ = -1;
    bool savingOff_ = false;
    std::string savingOffReason_;
    settings_file::Values values_;
    // A bound of the bytes the file of values_ takes, so that new keys cannot make it too large.
    std::size_t fileBytesBound_ = 0;

    // Generations count changes: the values as they are, as last handed to the writer, and as
    // last known to be on disk.
    std::uint64_t changeGeneration_ = 0;
    std::uint64_t handedGeneration_ = 0;
    std::uint64_t savedGeneration_ = 0;
    // The good settings.json as it was read, which the writer keeps as the next backup.
    std::optional<std::string> fileText_;
    std::unique_ptr<SettingsWriter> writer_;

    // Failed saves: whether the failure was logged, and when to try again without a change.
    bool failing_ = false;
    bool failureLogged_ = false;
    double retryAt_ = 0.0;
    double backOffSeconds_ = 0.0;
    std::function<double()> clock_;
};

}  // namespace platform
