#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class World;
}

namespace game {

// The gallery saver: captures the screen into a picture file in the persistent data folder
// and, on Android, registers that file with the phone's photo gallery through the app's gallery
// plugin. Callers run Save as a frame task of their own and learn the outcome from
// ScreenshotFinishedSaving.
//
//   ScreenshotManager::ScreenshotFinishedSaving.Subscribe(*this, &Me::OnSaved);
//   StartTask("Save", ScreenshotManager::Save(GetWorld(), "20240305070809.png", "Album", true));
//
// Each save makes a short-lived scene object "Screenshot" with a ScreenshotManager, which runs
// the save's half-second waits and goes when the save ends.
//
// What a save does:
// - Android: the capture lands in <data>/<album>/<file> (the album folder is made when
//   missing); the gallery plugin's "addImageToGallery" is asked every half second of real time
//   until it answers true, and the event follows half a second after that answer. There is no
//   time limit: callers keep their own.
// - Elsewhere: the capture lands in <data>/<file> and the event follows once the file is
//   complete on disk.
// - No event when the picture could not be written, when the plugin is missing or fails, or
//   for a file or album name that would leave the data folder (a ".." part, an absolute path):
//   that is refused with one error line before anything is written.
// - Every Save counts one more "screenShotNumber" in the settings store, whatever the outcome.
class ScreenshotManager : public platform::Component {
public:
    // Raised with the absolute path of the saved file when Save has finished.
    static inline Event<std::string> ScreenshotFinishedSaving;
    // Raised with the absolute path of the file when SaveExisting has finished.
    static inline Event<std::string> ImageFinishedSaving;

    static constexpr const char* kScreenShotNumberKey = "screenShotNumber";
    // Saves made, kept in the settings store.
    static int32_t GetScreenShotNumber(const platform::World& world);
    static void SetScreenShotNumber(platform::World& world, int32_t value);

    // Captures the screen into `fileName` (with its extension) in the album `albumName`, and
    // raises ScreenshotFinishedSaving when `callback` is set. The task does nothing until it is
    // started.
    static platform::Task Save(platform::World& world, std::string fileName, std::string albumName,
                               bool callback);
    // The same for an encoded picture: `bytes` go to <data>/<fileName>.png, replacing any file
    // of that name, then ImageFinishedSaving.
    static platform::Task SaveExisting(platform::World& world, std::vector<uint8_t> bytes,
                                       std::string fileName, bool callback);
    // Ends once `delay` seconds of real time have passed.
    static platform::Task Wait(const platform::World& world, float delay);

    static void Reflect(platform::ClassBuilder<ScreenshotManager>& c) {
        c.Name("ScreenshotManager").Base<platform::Component>();
    }
};

}  // namespace game
