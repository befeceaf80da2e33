#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/SettingsWriter.h"

namespace platform {

// A document of the data folder beside the settings file that keeps the settings store's
// promises for a text the game makes (the looks file is one):
// - a save is handed to a writer thread of its own (the settings store's SettingsWriter), so the
//   frame that changed something only hands over what makes the text;
// - every save is an atomic replace (temporary file, fsync, rename, fsync of the folder) that
//   also refreshes a backup which is a file of its own;
// - a file that the game's check refuses (its format version, its checksum, a strict parse) is
//   set aside as "<name>.corrupt" with one error line, and the backup is used, or nothing;
// - only regular files of at most kMaximumFileBytes are read, without blocking.
// The settings store holds the data folder's single-writer lock for the whole run; a kept file
// is opened only in a run that holds it. With saving off (the folder cannot be used) it reads
// what there is and changes nothing on disk.
//
// Used from the main thread only.
class KeptFile {
public:
    static constexpr std::size_t kMaximumFileBytes = 1024 * 1024;

    struct Names {
        const char* file;
        const char* temp;
        const char* backup;
        const char* backupTemp;
        const char* corrupt;
        const char* corruptBackup;
        const char* what;  // how the log lines name the content ("looks")
    };
    // Whether `text` is a good file; when not, `reason` says what is wrong with it.
    using Check = std::function<bool(std::string_view text, std::string& reason)>;

    // Reads the file (or its backup) in `folder`; never fails: a folder that cannot be used
    // gives a file that keeps nothing.
    static std::unique_ptr<KeptFile> Open(const std::filesystem::path& folder, const Names& names,
                                          const Check& check, bool savingOff);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // The good text read at opening, from the file or its backup; nothing when there was none.
    const std::optional<std::string>& LoadedText() const { return loaded_; }
    // Hands over what makes the next text, made and written on the writer thread; returns at
    // once. The newest one handed wins over one still waiting.
    void Save(SettingsWriter::TextMaker makeText);
    // Waits until everything handed over is on disk or has failed, and reports a failure.
    void WaitForWriter();
    // Reports what the writer finished (a failure once, the line that saving works again);
    // called at the end of a frame.
    void TakeReport();
    bool IsSavingOff() const { return savingOff_; }
    std::filesystem::path PathOf(const char* name) const { return folder_ / name; }

private:
    KeptFile(std::filesystem::path folder, int folderFd, const Names& names, bool savingOff);
    void Load(const Check& check);
    // Reads `name` and checks it; an empty `problem` with a text is a good file.
    std::optional<std::string> ReadGood(const char* name, const Check& check,
                                        std::string& problem) const;
    void MoveAside(const char* name, const char* asideName, std::string& note) const;

    std::filesystem::path folder_;
    int folderFd_ = -1;
    Names names_;
    bool savingOff_ = false;
    std::optional<std::string> loaded_;
    std::uint64_t generation_ = 0;
    bool failureLogged_ = false;
    std::unique_ptr<SettingsWriter> writer_;
};

}  // namespace platform
