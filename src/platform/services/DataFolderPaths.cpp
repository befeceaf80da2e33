/*
 * Judges a path by its text alone, without looking at the disk.
 */
#include "platform/services/DataFolderPaths.h"

#include <filesystem>

namespace platform {

bool StaysInsideFolder(std::string_view relativePath) {
    if (relativePath.empty()) {
        return false;
    }
    const std::filesystem::path path(relativePath);
    // On Windows "C:x" has a root without being absolute.
    if (path.is_absolute() || path.has_root_path()) {
        return false;
    }
    for (const std::filesystem::path& part : path) {
        // Compares whole parts, so "a..b" passes.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace platform
