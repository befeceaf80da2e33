/*
 * Settles the rain object once in Start, then has Update copy the stored music switch into the
 * volume of the AudioSource beside it, polling so that no button needs to know this component.
 */
#include "sound/AudioS.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "sound/Music.h"

namespace game {

void AudioS::Start() {
    platform::World& world = GetWorld();
    if (const platform::GameObject* effect = rain.Get()) {
        world.Instantiate(*effect);
    } else if (platform::GameObject* placed = world.FindWithTag("rain")) {
        world.Destroy(*placed);
    }
}

void AudioS::Update() {
    auto* source = GetComponent<platform::AudioSource>();
    if (source == nullptr) {
        // Update gets here every frame while the source is missing, so the flag keeps the error to
        // one log line per component.
        if (!reportedMissingSource) {
            reportedMissingSource = true;
            platform::Log::ErrorF(
                "AudioS on \"{}\" sets the volume of the music's AudioSource on the same object, "
                "and there is none. Add one",
                GetGameObject().GetName());
        }
        return;
    }
    source->SetVolume(Music::IsMusicSwitchOn(GetWorld()) ? 1.0f : 0.0f);
}

}  // namespace game
