#include "platform/services/ServicesScripting.h"

#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/AdNetworkScripting.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/GalleryPlugin.h"
#include "platform/services/Links.h"
#include "platform/services/LocalClock.h"
#include "platform/services/Permissions.h"
#include "platform/services/WebFetch.h"

namespace platform {
namespace {

// In the order of their dump sections.
const ServiceScripting* const kAll[] = {
    &kSceneRendererScripting, &kScreenCaptureScripting, &kDeviceIdentityScripting,
    &kWebFetchScripting,      &kLocalClockScripting,    &kGalleryPluginScripting,
    &kPermissionsScripting,   &kAdNetworkScripting,     &kLinksScripting,
};

}  // namespace

std::span<const ServiceScripting* const> ServicesScripting() {
    return kAll;
}

const ServiceScriptCommand* FindServiceScriptCommand(std::string_view name) {
    for (const ServiceScripting* scripting : kAll) {
        for (const ServiceScriptCommand& command : scripting->commands) {
            if (command.name == name) {
                return &command;
            }
        }
    }
    return nullptr;
}

}  // namespace platform
