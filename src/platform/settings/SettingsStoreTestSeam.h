#pragma once

#include <functional>

// For tests only: lets a test stop SettingsStore::Flush between its steps, e.g. to end the
// process there and check what a crash at that moment leaves on disk. Game code never includes
// this header.
namespace platform {

enum class SettingsFlushStep {
    TempFileWritten,  // the new file is written and synced under its temporary name
    BackupUpdated,    // the previous file is now also the backup; nothing replaced yet
    FileReplaced,     // the new file has its final name; the folder is not synced yet
};

class SettingsStoreTestSeam {
public:
    using FaultPoint = std::function<void(SettingsFlushStep)>;

    // Called at every step of every flush until cleared with an empty function.
    static void SetFaultPoint(FaultPoint faultPoint);
};

}  // namespace platform
