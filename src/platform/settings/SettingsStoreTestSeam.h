#pragma once

#include <functional>

// For tests only: lets a test stop a save between its steps, e.g. to end the process there and
// check what a crash at that moment leaves on disk, or count how often saving is attempted.
// Saves run on the store's writer thread, so the fault point is called there; set it while no
// save runs. Game code never includes this header.
namespace platform {

enum class SettingsFlushStep {
    WriteStarted,     // a save begins; nothing is written yet
    TempFileWritten,  // the new file is written and synced under its temporary name
    BackupUpdated,    // the previous file is copied into the backup; nothing replaced yet
    FileReplaced,     // the new file has its final name; the folder is not synced yet
};

class SettingsStoreTestSeam {
public:
    using FaultPoint = std::function<void(SettingsFlushStep)>;

    // Called at every step of every flush until cleared with an empty function.
    static void SetFaultPoint(FaultPoint faultPoint);
};

}  // namespace platform
