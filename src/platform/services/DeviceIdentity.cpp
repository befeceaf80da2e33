/*
 * Maps device platforms to their names and back, finds the platform attached to a world, and
 * supplies the script command that switches it. Both name lookups walk one table, so a name
 * printed for a platform in the table also parses back. The command works in two steps: a check
 * that refuses unknown names, then a run step that looks the name up again and stores the result
 * in the world's identity.
 */
#include "platform/services/DeviceIdentity.h"

#include "platform/base/TextCompare.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/core/ServiceScripting.h"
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
    // Reached for a value outside the table, such as one cast from an integer.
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
    const DeviceIdentity* identity = world.OptionalService<DeviceIdentity>();
    return identity != nullptr ? identity->GetPlatform() : DevicePlatform::Desktop;
}

namespace {

// platform desktop|android|ios
std::string CheckPlatform(const ScriptArguments& arguments) {
    if (!DevicePlatformFromName(arguments[0])) {
        return "there is no platform named \"" + arguments[0] + "\"";
    }
    return {};
}

ServiceCommandOutcome RunPlatform(World& world, const ScriptArguments& arguments) {
    DeviceIdentity* identity = world.OptionalService<DeviceIdentity>();
    if (identity == nullptr) {
        return {"this run has no device identity to change"};
    }
    // The dereference relies on CheckPlatform having accepted this argument; an unknown name would
    // leave an empty optional here.
    identity->SetPlatform(*DevicePlatformFromName(arguments[0]));
    return {};
}

constexpr ServiceScriptCommand kCommands[] = {
    {"platform", "platform desktop|android|ios", 1, 1, &CheckPlatform, &RunPlatform},
};

}  // namespace

const ServiceScripting kDeviceIdentityScripting = {kCommands, {}};

}  // namespace platform
