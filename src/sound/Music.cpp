/*
 * Start copies the stored switch into `on`; each press flips that copy and, if the world has
 * settings, stores it as 1 or 0.
 */
#include "sound/Music.h"

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"
#include "sound/SwitchIcon.h"

namespace game {

bool Music::IsMusicSwitchOn(const platform::World& world) {
    return SwitchIcon::IsOn(world, kMusicKey);
}

void Music::Start() {
    on = IsMusicSwitchOn(GetWorld());
}

void Music::BtnSound() {
    on = !on;
    if (GetWorld().HasSettings()) {
        GetWorld().Settings().SetInt(kMusicKey, on ? 1 : 0);
    }
}

}  // namespace game
