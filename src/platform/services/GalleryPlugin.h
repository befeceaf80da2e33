#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ServiceScripting;

class World;

// Our stand-in for the small Android plugin class the app ships beside the game, which puts a
// picture file into the phone's photo gallery. A world service (ServiceAttachment(world, plugin));
// the game reaches it through AndroidPlugin, by the class and method names the Android side has.
//
// "addImageToGallery" with the absolute path of a picture answers false while that file is not
// complete on disk (missing, or a PNG file without its end), and otherwise registers it in the
// gallery and answers true. The gallery is kept in the data folder, in gallery.json: the paths
// registered, in order, each once. The file is read as the settings store reads its own: only a
// regular file, opened without blocking, never past kMaximumFileBytes (a larger one is damaged
// and the gallery starts afresh). A gallery file that is a folder, a FIFO or a device, or that
// cannot be read, is left as it is: nothing is registered, the answer is false and one error
// line says why, however often the game asks again.
//
// Scripts and tests can make it answer false a number of times first, or always, as a slow or
// broken phone would.
class GalleryPlugin {
public:
    static constexpr const char* kClassName = "com.tarnwick.androidscreenshot.MainActivity";
    static constexpr const char* kAddImageToGallery = "addImageToGallery";
    static constexpr const char* kGalleryFile = "gallery.json";
    // Some forty thousand pictures' paths.
    static constexpr std::size_t kMaximumFileBytes = 4 * 1024 * 1024;

    explicit GalleryPlugin(std::filesystem::path dataFolder);

    // The plugin's one operation.
    bool AddImageToGallery(std::string_view absolutePath);

    // The next `count` calls answer false whatever the file; 0 answers normally again.
    void AnswerFalseTimes(int count);
    // Every call answers false from now on.
    void AnswerFalseAlways();
    void AnswerNormally();

    // Calls made so far.
    int CallCount() const { return calls_; }
    // The gallery's pictures, in the order they were registered.
    std::vector<std::string> Pictures() const;
    std::filesystem::path GalleryFile() const { return dataFolder_ / kGalleryFile; }

    // Whether `file` is a whole PNG file: its signature first and its closing chunk last.
    static bool IsCompletePng(const std::filesystem::path& file);

private:
    bool Register(const std::string& path);

    std::filesystem::path dataFolder_;
    int calls_ = 0;
    int falseAnswersLeft_ = 0;
    bool alwaysFalse_ = false;
    // The last problem logged, until a picture is registered again.
    std::string problemReported_;
};

// A class of the app's Android side, opened by name, as the game's code reaches it. Here the
// only one shipped is the gallery plugin, and only while the device is Android.
//
//   std::optional<AndroidPlugin> plugin = AndroidPlugin::Open(world, GalleryPlugin::kClassName,
//                                                             &problem);
//   std::optional<bool> saved = plugin->CallStaticBool("addImageToGallery", path, &problem);
//
// The handle keeps the class name and the world it was opened in; each call looks the class up
// again, so a handle kept across frames (by a frame task of that world) never points at a
// service that has gone.
class AndroidPlugin {
public:
    // Nothing, with the reason in `problem`, when there is no such class on this device.
    static std::optional<AndroidPlugin> Open(const World& world, std::string_view className,
                                             std::string* problem);

    // A static method that takes one text and answers a boolean; nothing, with the reason in
    // `problem`, when the class or the method is not there.
    std::optional<bool> CallStaticBool(std::string_view method, std::string_view argument,
                                       std::string* problem) const;

private:
    AndroidPlugin(const World& world, std::string className)
        : world_(&world), className_(std::move(className)) {}

    const World* world_;
    std::string className_;
};

// The plugin's script command: gallery-plugin sets how it answers (docs/automation.md).
extern const ServiceScripting kGalleryPluginScripting;

}  // namespace platform
