#pragma once

#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace game {

// The picture of an on/off switch kept in the settings store (the music's "muz", the sound
// effects' "sound"): `image` shows onSprite while the value under `key` is on (anything but 0;
// absent counts as on, as for both switches) and offSprite while it is off. It follows the
// store every frame, so it shows the stored switch from the first frame of a run on, whoever
// changes it.
class SwitchIcon : public platform::Component {
public:
    std::string key;
    platform::Ref<platform::Image> image;
    platform::Ref<platform::Sprite> onSprite;
    platform::Ref<platform::Sprite> offSprite;

    // Whether the switch under `key` is on in the world's store (on without a store).
    static bool IsOn(const platform::World& world, const std::string& key);

    void LateUpdate() override;

    static void Reflect(platform::ClassBuilder<SwitchIcon>& c) {
        c.Name("SwitchIcon").Base<platform::Component>();
        c.Field<&SwitchIcon::key>("key");
        c.Field<&SwitchIcon::image>("image");
        c.Field<&SwitchIcon::onSprite>("onSprite");
        c.Field<&SwitchIcon::offSprite>("offSprite");
    }
};

// The sound-effects button: each press turns the sound effects (MyAudioSettings.IsSoundOn,
// "sound" in the store) off or on again. The music has its own button (Music).
class SoundEffectsSwitch : public platform::Component {
public:
    void BtnSoundEffects();

    static void Reflect(platform::ClassBuilder<SoundEffectsSwitch>& c) {
        c.Name("SoundEffectsSwitch").Base<platform::Component>();
        c.Method<&SoundEffectsSwitch::BtnSoundEffects>("BtnSoundEffects");
    }
};

}  // namespace game
