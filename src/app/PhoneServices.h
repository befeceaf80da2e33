#pragma once

#include <filesystem>

#include "app/AppOptions.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/GalleryPlugin.h"
#include "platform/services/LocalClock.h"
#include "platform/services/Localization.h"
#include "platform/services/Permissions.h"
#include "platform/services/ScreenshotPackage.h"

namespace platform {
class World;
}

namespace app {

// The phone's services a run of the game talks to, beside the device identity: the app's own
// facts (product name, data folder), the local clock, the translations, the runtime
// permissions, the Android gallery plugin and the screenshot-capture package. While it lives
// they are attached to `world`; it must go before the world does.
class PhoneServices {
public:
    // The name under the app's icon.
    static constexpr const char* kProductName = "Dress Up Studio";

    PhoneServices(platform::World& world, const AppOptions& options,
                  const std::filesystem::path& dataFolder);
    ~PhoneServices();
    PhoneServices(const PhoneServices&) = delete;
    PhoneServices& operator=(const PhoneServices&) = delete;

    platform::ApplicationInfo application;
    platform::LocalClock clock;
    platform::Localization localization;
    platform::Permissions permissions;
    platform::GalleryPlugin gallery;
    platform::ScreenshotPackage screenshots;

private:
    template <typename T>
    void Detach(T& service);

    platform::World& world_;
};

}  // namespace app
