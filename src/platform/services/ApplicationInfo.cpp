/*
 * Finds the ApplicationInfo attached to a world and returns a copy of one field, or an empty
 * string or path without one, so callers need no null check.
 */
#include "platform/services/ApplicationInfo.h"

#include "platform/core/World.h"

namespace platform {

std::string ApplicationInfo::ProductNameOf(const World& world) {
    const ApplicationInfo* info = world.OptionalService<ApplicationInfo>();
    return info != nullptr ? info->productName : std::string();
}

std::filesystem::path ApplicationInfo::PersistentDataPathOf(const World& world) {
    const ApplicationInfo* info = world.OptionalService<ApplicationInfo>();
    return info != nullptr ? info->persistentDataPath : std::filesystem::path();
}

}  // namespace platform
