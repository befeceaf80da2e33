/*
 * Adds the screenshot manager component to the class registry the caller passes in.
 */
#include "platform/services/ServicesClasses.h"

#include "platform/services/ScreenshotPackage.h"

namespace platform {

void RegisterServicesClasses(platform::ClassRegistry& registry) {
    registry.Register<ScreenshotCaptureManager>();
}

}  // namespace platform
