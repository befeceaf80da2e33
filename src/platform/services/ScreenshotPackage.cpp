#include "platform/services/ScreenshotPackage.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/DataFolderPaths.h"
#include "platform/services/LocalClock.h"
#include "platform/services/Permissions.h"

namespace platform {

ScreenshotPackage* ScreenshotPackage::Of(const World& world) {
    return world.OptionalService<ScreenshotPackage>();
}

void ScreenshotCaptureManager::Capture() {
    World& world = GetWorld();
    if (!Permissions::HasUserAuthorizedPermissionIn(world, Permissions::kWriteExternalStorage)) {
        Log::InfoF("Screenshot not taken: {} is not granted", Permissions::kWriteExternalStorage);
        // A copy: a call may change this component's list.
        const std::vector<MethodCall> calls = onExportFailurePermission;
        for (const MethodCall& call : calls) {
            call.Invoke();
        }
        return;
    }
    const std::string relative =
        folderName + "/" + filePrefix + FormatCompactDateTime(LocalClock::NowOf(world)) + ".png";
    if (!StaysInsideFolder(folderName) || !StaysInsideFolder(relative)) {
        // The field at fault is named: the folder when it leaves on its own, else the prefix.
        const bool folderLeaves = !StaysInsideFolder(folderName);
        Log::ErrorF("{} on \"{}\": the {} \"{}\" would leave the data folder; nothing is captured",
                    GetClass().name, GetGameObject().GetName(),
                    folderLeaves ? "folder" : "file prefix",
                    folderLeaves ? folderName : filePrefix);
        return;
    }
    auto* capture = world.ServiceFor<ScreenCapture>(*this);
    if (capture == nullptr) {
        return;
    }
    const std::filesystem::path path = capture->Resolve(relative);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const int width = world.GetScreen().width;
    const int height = world.GetScreen().height;
    // The world, not this component: the notification must come even if the manager is gone.
    capture->Capture(relative, 1, [&world, width, height](const ScreenCapture::Result& result) {
        ScreenshotPackage* package = ScreenshotPackage::Of(world);
        if (package == nullptr) {
            return;
        }
        const ExportedPicture picture{width, height, result.path};
        if (result.ok) {
            Log::InfoF("Screenshot exported to {}", result.path.string());
            package->exportSucceeded.Invoke(picture);
        } else {
            package->exportFailed.Invoke(picture);
        }
    });
}

}  // namespace platform
