#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct ServiceScripting;

class World;

// The kinds of device the game knows how to behave on. Anything that is neither a phone
// running Android nor one running iOS (a desktop build, a developer's machine) is Desktop.
enum class DevicePlatform : int32_t { Desktop, Android, IOS };

// "desktop", "android", "ios": the names the command line and automation scripts use.
std::string_view DevicePlatformName(DevicePlatform platform);
// The platform with that name, ignoring case; nothing for an unknown name.
std::optional<DevicePlatform> DevicePlatformFromName(std::string_view name);

// Which device the game believes it runs on. On this machine it is chosen (by --platform, or
// by an automation script), so that the Android and iOS paths of the game run and are tested
// here. The app attaches one to its world: ServiceAttachment(world, identity).
class DeviceIdentity {
public:
    explicit DeviceIdentity(DevicePlatform platform = DevicePlatform::Desktop)
        : platform_(platform) {}

    DevicePlatform GetPlatform() const { return platform_; }
    void SetPlatform(DevicePlatform platform) { platform_ = platform; }

    bool IsAndroid() const { return platform_ == DevicePlatform::Android; }
    bool IsIOS() const { return platform_ == DevicePlatform::IOS; }
    // A phone: Android or iOS.
    bool IsMobile() const { return IsAndroid() || IsIOS(); }

    // The platform of the identity attached to `world`; Desktop when none is attached, so that
    // code under test needs no identity unless it tests a phone's behaviour.
    static DevicePlatform PlatformOf(const World& world);

private:
    DevicePlatform platform_;
};

// The identity's script command: platform switches the device (docs/automation.md).
extern const ServiceScripting kDeviceIdentityScripting;

}  // namespace platform
