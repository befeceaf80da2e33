/*
 * Translates between device platforms and their names through one shared table, and finds the
 * platform of a world. A new enum value needs a row in that table, or it prints as "desktop" and
 * cannot be found by name.
 */
#include "platform/services/DeviceIdentity.h"

#include "platform/base/TextCompare.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/core/World.h"

namespace platform {
namespace {

constexpr std::array<std::pair<DevicePlatform, std::string_view>, 3> kNames{{
    {DevicePlatform::Desktop, "desktop"},
    {DevicePlatform::Android, "android"},
    {DevicePlatform::IOS, "ios"},
}};

}  // namespace

std::string_view DevicePlatformName(DevicePlatform platform) {
    for (const auto& [value, name] : kNames) {
        if (value == platform) {
            return name;
        }
    }
    // Reached for a value that has no row in the table; desktop is also what PlatformOf falls back
    // to.
    return "desktop";
}

std::optional<DevicePlatform> DevicePlatformFromName(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        if (EqualIgnoringCase(name, known)) {
            return value;
        }
    }
    return std::nullopt;
}

DevicePlatform DeviceIdentity::PlatformOf(const World& world) {
    const DeviceIdentity* identity = world.FindService<DeviceIdentity>();
    return identity != nullptr ? identity->GetPlatform() : DevicePlatform::Desktop;
}

}  // namespace platform
