#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace game {

// The developers' screenshot key: pressing P saves a picture of the screen into the persistent
// data folder as "<width>_<height>_<yyyyMMddHHmmss>.png" (screen pixels and the local time),
// `superSize` times larger than the screen, and plays a camera sound. It registers nothing with
// the phone's gallery. One instance lives for the whole run: the first one survives scene
// loads and any later copy removes its own object.
class ScreenshotsMaker : public platform::Component {
public:
    // 1 saves the screen's size, 2 twice its width and height.
    int32_t superSize = 1;
    platform::Ref<platform::AudioClip> audioMakeScreenshot;
    // The live instance.
    static inline platform::Ref<ScreenshotsMaker> instance;

    void Awake() override;
    void Update() override;

    // The picture's path for this screen and time.
    std::string PicturePath() const;

    static void Reflect(platform::ClassBuilder<ScreenshotsMaker>& c) {
        c.Name("ScreenshotsMaker").Base<platform::Component>();
        c.Field<&ScreenshotsMaker::superSize>("superSize");
        c.Field<&ScreenshotsMaker::audioMakeScreenshot>("audioMakeScreenshot");
        c.StaticField<&ScreenshotsMaker::instance>("instance");
    }
};

}  // namespace game
