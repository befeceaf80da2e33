#include "sound/SwitchIcon.h"

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"
#include "sound/MyAudioSettings.h"

namespace game {

bool SwitchIcon::IsOn(const platform::World& world, const std::string& key) {
    return !world.HasSettings() || world.Settings().GetInt(key, 1) != 0;
}

void SwitchIcon::LateUpdate() {
    platform::Image* shown = image.Get();
    if (shown == nullptr) {
        return;
    }
    const platform::Ref<platform::Sprite>& wanted = IsOn(GetWorld(), key) ? onSprite : offSprite;
    // Only a change is written, so that a switch left alone costs the picture no redraw.
    if (shown->sprite != wanted) {
        shown->sprite = wanted;
    }
}

void SoundEffectsSwitch::BtnSoundEffects() {
    platform::World& world = GetWorld();
    MyAudioSettings::SetSoundOn(world, !MyAudioSettings::IsSoundOn(world));
}

}  // namespace game
