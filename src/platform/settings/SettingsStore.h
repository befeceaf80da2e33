#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings/SettingsFile.h"

namespace platform {

// The player's settings: integers by string key, kept in one human-readable file in a folder.
//
// - Saving replaces the file atomically (temporary file, fsync, rename, fsync of the folder), so
//   a crash or power loss at any moment leaves either the old or the new file.
// - A failed save is logged, leaves the file on disk as it was and keeps the store dirty.
// - A damaged file is detected by its checksum and a strict parse, kept aside as
//   settings.json.corrupt, and replaced by the backup of the previous good file.
// - Only one process at a time may use the folder.
// - Keys this build does not know about are kept and written back.
//
// Not thread-safe; the engine owns one store and uses it from the main thread.
class SettingsStore {
public:
    // Opens the store kept in `folder` (created if missing) and takes the single-writer lock.
    // Returns null and fills `error` with a clear message when another process holds the folder,
    // or the folder cannot be used.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder,
                                               std::string* error);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // Releases the lock; does not flush (the engine flushes on quit).
    ~SettingsStore();

    int GetInt(std::string_view key, int defaultValue) const;
    // Marks the store dirty only if the value changed. Keys must be valid UTF-8; others are
    // logged and ignored.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    bool IsDirty() const { return dirty_; }

    // Writes the file if anything changed since the last successful write. Returns false (and
    // logs one error line) on failure, leaving the file on disk untouched and the store dirty.
    bool Flush();

private:
    SettingsStore(std::filesystem::path folder, int lockFd, int folderFd);

    std::string PathOf(std::string_view name) const;
    bool Load(std::string* error);
    bool FailFlush(std::string_view what, int errorNumber);

    std::filesystem::path folder_;
    int lockFd_ = -1;
    int folderFd_ = -1;
    settings_file::Values values_;
    bool dirty_ = false;
    // Whether settings.json holds a good file, which a flush then keeps as the backup.
    bool fileIsGood_ = false;
};

}  // namespace platform
