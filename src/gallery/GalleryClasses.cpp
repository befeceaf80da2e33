/*
 * Enters four gallery component types in the class registry handed in by the caller, one call per
 * type; a new one joins by another Register line.
 */
#include "gallery/GalleryClasses.h"

#include "gallery/ScreenPopupLocalize.h"
#include "gallery/ScreenshotButton.h"
#include "gallery/ScreenshotManager.h"
#include "gallery/ScreenshotsMaker.h"

namespace game {

void RegisterGalleryClasses(platform::ClassRegistry& registry) {
    registry.Register<ScreenshotManager>();
    registry.Register<ScreenshotButton>();
    registry.Register<ScreenPopupLocalize>();
    registry.Register<ScreenshotsMaker>();
}

}  // namespace game
