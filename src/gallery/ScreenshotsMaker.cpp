/*
 * Polls the P key once per frame and, on a press, builds a picture path, passes it to the screen
 * capture service and then plays the camera sound. The input service, the capture service and the
 * audio source are looked up at the moment of use rather than kept, and each lookup may come back
 * null. Without an input service a frame does nothing at all.
 */
#include "gallery/ScreenshotsMaker.h"

#include <fmt/format.h>

#include "framework/ProcessWide.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/LocalClock.h"
#include "sound/AudioUtils.h"

namespace game {

void ScreenshotsMaker::Awake() {
    ClaimInstanceFirstCreatedWins(instance, *this);
}

std::string ScreenshotsMaker::PicturePath() const {
    const platform::World& world = GetWorld();
    const platform::Screen& screen = world.GetScreen();
    // The name carries the screen's own size, not the enlarged picture's: 1080 by 1920 with
    // superSize 2 still gives "1080_1920_".
    return fmt::format("{}/{}_{}_{}.png",
                       platform::ApplicationInfo::PersistentDataPathOf(world).string(),
                       screen.width, screen.height,
                       platform::FormatCompactDateTime(platform::LocalClock::NowOf(world)));
}

void ScreenshotsMaker::Update() {
    platform::World& world = GetWorld();
    const auto* input = world.ServiceFor<platform::Input>(*this);
    if (input == nullptr || !input->GetKeyDown(platform::Key::P)) {
        return;
    }
    const std::string path = PicturePath();
    if (auto* capture = world.ServiceFor<platform::ScreenCapture>(*this)) {
        capture->Capture(path, superSize);
    }
    // Written at once, before the file exists; the capture logs a failure of its own.
    platform::Log::Info("Screenshot saved to " + path);
    if (auto* source = world.FindObjectOfType<platform::AudioSource>()) {
        AudioUtils::PlaySound(source, audioMakeScreenshot, 1.0f);
    }
}

}  // namespace game
