#include "gallery/ScreenshotManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/DataFolderPaths.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/GalleryPlugin.h"
#include "platform/settings/SettingsStore.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;

// The save's scene object "Screenshot": made when the save starts and destroyed when it ends,
// however it ends (its task may also be stopped, or its owner destroyed).
class SaveHost {
public:
    explicit SaveHost(platform::World& world) {
        GameObject& object = world.CreateObject("Screenshot");
        manager_ = Ref<ScreenshotManager>(&object.AddComponent<ScreenshotManager>());
        object_ = Ref<GameObject>(&object);
    }
    ~SaveHost() {
        if (GameObject* object = object_.Get()) {
            object->GetWorld().Destroy(*object);
        }
    }
    SaveHost(const SaveHost&) = delete;
    SaveHost& operator=(const SaveHost&) = delete;

    ScreenshotManager* Manager() const { return manager_.Get(); }

private:
    Ref<GameObject> object_;
    Ref<ScreenshotManager> manager_;
};

// What the screen capture reported, carried from its callback into the save's task.
struct CaptureOutcome {
    bool done = false;
    bool ok = false;
};

// Asks the world's screen capture for `relative` (below the data folder). Null, after an error
// line, when the run has no screen capture.
std::shared_ptr<CaptureOutcome> RequestCapture(platform::World& world,
                                               const std::string& relative) {
    auto* capture = world.OptionalService<platform::ScreenCapture>();
    if (capture == nullptr) {
        platform::Log::ErrorF("Save screenshot {}: this run has no screen capture", relative);
        return nullptr;
    }
    auto outcome = std::make_shared<CaptureOutcome>();
    capture->Capture(relative, 1, [outcome](const platform::ScreenCapture::Result& result) {
        outcome->done = true;
        outcome->ok = result.ok;
    });
    return outcome;
}

bool Refuse(std::string_view what, std::string_view name) {
    platform::Log::ErrorF("{}: the name \"{}\" would leave the data folder; nothing is saved", what,
                          name);
    return false;
}

// Replaces `path` with `bytes` whole: written beside it first, so the gallery never sees half
// a file.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            platform::Log::ErrorF("Cannot write {}", temporary.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        platform::Log::ErrorF("Cannot write {}: {}", path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool IsAndroid(const platform::World& world) {
    return platform::DeviceIdentity::PlatformOf(world) == platform::DevicePlatform::Android;
}

}  // namespace

int32_t ScreenshotManager::GetScreenShotNumber(const platform::World& world) {
    return world.HasSettings() ? world.Settings().GetInt(kScreenShotNumberKey, 0) : 0;
}

void ScreenshotManager::SetScreenShotNumber(platform::World& world, int32_t value) {
    if (world.HasSettings()) {
        world.Settings().SetInt(kScreenShotNumberKey, value);
    }
}

platform::Task ScreenshotManager::Wait(const platform::World& world, float delay) {
    const double pauseTarget = world.Time().realTime + double(delay);
    while (world.Time().realTime < pauseTarget) {
        co_await platform::NextFrame{};
    }
}

platform::Task ScreenshotManager::Save(platform::World& world, std::string fileName,
                                       std::string albumName, bool callback) {
    const bool android = IsAndroid(world);
    // Android joins the album and the file; elsewhere the bare file name is used.
    const std::string relative =
        android ? (std::filesystem::path(albumName) / fileName).string() : fileName;
    if (!platform::StaysInsideFolder(fileName) || !platform::StaysInsideFolder(relative)) {
        Refuse("Save screenshot", platform::StaysInsideFolder(fileName) ? albumName : fileName);
        co_return;
    }
    SaveHost host(world);
    bool photoSaved = false;
    SetScreenShotNumber(world, GetScreenShotNumber(world) + 1);
    platform::Log::Info("Save screenshot " + fileName);
    const std::filesystem::path dataFolder = platform::ApplicationInfo::PersistentDataPathOf(world);
    std::string path = dataFolder.string() + "/" + fileName;

    if (!android) {
        // The picture must show what the caller left on screen, and the event must mean that
        // the file is there: it comes once the capture is complete, and not at all on a failure.
        std::shared_ptr<CaptureOutcome> outcome = RequestCapture(world, relative);
        if (!outcome) {
            co_return;
        }
        while (!outcome->done) {
            co_await platform::NextFrame{};
        }
        if (outcome->ok && callback) {
            ScreenshotFinishedSaving.Raise(path);
        }
        co_return;
    }

    path = (dataFolder / relative).string();
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
    std::shared_ptr<CaptureOutcome> outcome = RequestCapture(world, relative);
    if (!outcome) {
        co_return;
    }
    std::string problem;
    std::optional<platform::AndroidPlugin> obj =
        platform::AndroidPlugin::Open(world, platform::GalleryPlugin::kClassName, &problem);
    if (!obj) {
        platform::Log::ErrorF("Save screenshot {}: {}", fileName, problem);
        co_return;
    }
    while (true) {
        if (photoSaved) {
            obj.reset();
            if (callback) {
                ScreenshotFinishedSaving.Raise(path);
            }
            co_return;
        }
        // A capture that failed never appears on disk: asking the gallery on would never end.
        if (outcome->done && !outcome->ok) {
            co_return;
        }
        std::optional<bool> answer =
            obj->CallStaticBool(platform::GalleryPlugin::kAddImageToGallery, path, &problem);
        if (!answer) {
            platform::Log::ErrorF("Save screenshot {}: {}", fileName, problem);
            co_return;
        }
        photoSaved = *answer;
        ScreenshotManager* instance = host.Manager();
        if (instance == nullptr) {
            co_return;  // the host object went with a scene load
        }
        platform::TaskRef wait = instance->StartTask("Wait", Wait(world, 0.5f));
        co_await wait;
    }
}

platform::Task ScreenshotManager::SaveExisting(platform::World& world, std::vector<uint8_t> bytes,
                                               std::string fileName, bool callback) {
    const std::string name = fileName + ".png";
    if (!platform::StaysInsideFolder(name)) {
        Refuse("Save existing file to gallery", fileName);
        co_return;
    }
    SaveHost host(world);
    bool photoSaved = false;
    platform::Log::Info("Save existing file to gallery " + fileName);
    const std::string path =
        platform::ApplicationInfo::PersistentDataPathOf(world).string() + "/" + name;
    // Written on every platform, so that the path the event reports names a real file.
    if (!WriteWholeFile(path, bytes)) {
        co_return;
    }
    if (!IsAndroid(world)) {
        if (callback) {
            ImageFinishedSaving.Raise(path);
        }
        co_return;
    }
    std::string problem;
    std::optional<platform::AndroidPlugin> obj =
        platform::AndroidPlugin::Open(world, platform::GalleryPlugin::kClassName, &problem);
    if (!obj) {
        platform::Log::ErrorF("Save existing file to gallery {}: {}", fileName, problem);
        co_return;
    }
    while (true) {
        if (photoSaved) {
            obj.reset();
            if (callback) {
                ImageFinishedSaving.Raise(path);
            }
            co_return;
        }
        std::optional<bool> answer =
            obj->CallStaticBool(platform::GalleryPlugin::kAddImageToGallery, path, &problem);
        if (!answer) {
            platform::Log::ErrorF("Save existing file to gallery {}: {}", fileName, problem);
            co_return;
        }
        photoSaved = *answer;
        ScreenshotManager* instance = host.Manager();
        if (instance == nullptr) {
            co_return;
        }
        platform::TaskRef wait = instance->StartTask("Wait", Wait(world, 0.5f));
        co_await wait;
    }
}

}  // namespace game
