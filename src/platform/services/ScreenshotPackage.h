#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ListenerList.h"
#include "platform/core/MethodCall.h"

namespace platform {

class World;

// The package's description of a picture it exported.
struct ExportedPicture {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::filesystem::path path;
};

// The screenshot-capture package, a world service (ServiceAttachment(world, package)): it exports
// pictures of the screen into a folder of the persistent data folder and tells its listeners
// how each export went. Capturing goes through ScreenshotCaptureManager, the component a scene
// places.
//
// - Every capture ends in exactly one notification, on the main thread, once the picture file is
//   complete (exportSucceeded) or could not be written (exportFailed).
// - A listener is tied to an owner and dies with it (see ListenerList).
class ScreenshotPackage {
public:
    ListenerList<const ExportedPicture&> exportSucceeded;
    ListenerList<const ExportedPicture&> exportFailed;

    // The package attached to `world`; null without one.
    static ScreenshotPackage* Of(const World& world);
};

// The package's manager component. Capture() takes the picture of the frame in which it is
// called, as the player sees it, into
// "<persistent data folder>/<folderName>/<filePrefix><yyyyMMddHHmmss>.png" (the device's local
// time), creating the folder; the package's notification follows.
//
// On Android without "android.permission.WRITE_EXTERNAL_STORAGE" nothing is captured: the
// calls set up in onExportFailurePermission run instead (content binds them, for instance, to a
// status popup).
class ScreenshotCaptureManager : public Component {
public:
    // A folder of the persistent data folder; names that would leave it are refused.
    std::string folderName = "Screenshots";
    std::string filePrefix = "Screenshot_";
    std::vector<MethodCall> onExportFailurePermission;

    void Capture();

    static void Reflect(ClassBuilder<ScreenshotCaptureManager>& c) {
        c.Name("ScreenshotCaptureManager").Base<Component>();
        c.Field<&ScreenshotCaptureManager::folderName>("folderName");
        c.Field<&ScreenshotCaptureManager::filePrefix>("filePrefix");
        c.Field<&ScreenshotCaptureManager::onExportFailurePermission>("onExportFailurePermission");
        c.Method<&ScreenshotCaptureManager::Capture>("Capture");
    }
};

}  // namespace platform
