#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace platform {
class ClassRegistry;
}

namespace app {

// The designers' lint: loads every template and then every scene of a content folder, each into
// a fresh world as the game would (with a temporary data folder and no window), lets their
// components be created, and prints to `out` every error line the game would log, under the
// name of the file that brought it up (a line already printed for an earlier file is not
// repeated), then a one-line summary. Returns the exit code: 1 when there was any error (or the
// folder holds no content), 0 otherwise.
// `extraClasses` registers classes beyond the game's own (a test's probes).
using ExtraClasses = std::function<void(platform::ClassRegistry&)>;
int CheckContent(const std::filesystem::path& folder, std::ostream& out,
                 const ExtraClasses& extraClasses = {});

}  // namespace app
