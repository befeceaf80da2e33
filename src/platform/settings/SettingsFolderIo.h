#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The few file operations the settings store makes in its folder, all relative to an open
// folder descriptor so that a folder renamed or replaced under us is never written by path.
// Other files the game keeps beside it (the gallery's) are read and written with them too,
// by path from AT_FDCWD.
namespace platform::settings_io {

// What reading one of the store's files found.
enum class ReadStatus {
    Ok,          // `text` holds the whole file
    Missing,     // there is no file of that name
    NotRegular,  // a folder, a FIFO, a device or a socket: never read
    TooLarge,    // a regular file above the limit: not read
    Failed,      // it could not be opened or read; `errorNumber` says why
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    int errorNumber = 0;
};

// Reads `name` when it is a regular file of at most `limit` bytes. The file is opened without
// blocking (a FIFO never holds the caller up), checked with fstat before anything is read, and
// never read past the limit, so a huge file or a device costs nothing.
ReadResult ReadBounded(int folderFd, const char* name, std::size_t limit);

// Writes `bytes` to a new file `name` (replacing one of that name) and syncs it to the disk.
// Returns 0, or the errno of the step that failed; a failed file is removed again.
int WriteSynced(int folderFd, const char* name, std::string_view bytes);

// Whether both names are links to one file.
bool SameFile(int folderFd, const char* a, const char* b);

void RemoveIfPresent(int folderFd, const char* name);

std::string ErrnoText(int errorNumber);

}  // namespace platform::settings_io
