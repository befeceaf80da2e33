#include "sound/Music.h"

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace game {

bool Music::IsMusicSwitchOn(const platform::World& world) {
    return !world.HasSettings() || world.Settings().GetInt(kMusicKey, 1) != 0;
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
