/*
 * Turns the target component on or off at a key press: Start parses the key's name once, and
 * Update checks the parsed key each frame.
 */
#include "diagnostics/DesktopKeyToggle.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceIdentity.h"

namespace game {

void DesktopKeyToggle::Start() {
    parsedKey_ = platform::KeyFromName(key);
    if (parsedKey_ == platform::Key::Unknown) {
        platform::Log::ErrorF(
            "DesktopKeyToggle on \"{}\": \"{}\" is not a key name (F3, P, "
            "Space...); the key does nothing",
            GetGameObject().GetName(), key);
    }
}

// Changing `key` after Start has no effect here, as only parsedKey_ is read. Without an input
// service or a target, the press is ignored.
void DesktopKeyToggle::Update() {
    if (parsedKey_ == platform::Key::Unknown ||
        platform::DeviceIdentity::PlatformOf(GetWorld()) != platform::DevicePlatform::Desktop) {
        return;
    }
    const platform::Input* input = GetWorld().ServiceFor<platform::Input>(*this);
    platform::Component* switched = target.Get();
    if (input != nullptr && switched != nullptr && input->GetKeyDown(parsedKey_)) {
        switched->SetEnabled(!switched->IsEnabled());
    }
}

}  // namespace game
