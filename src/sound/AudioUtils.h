#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace game {

// The game's way to play sound effects: each of these plays only while the sound-effect switch
// (MyAudioSettings::IsSoundOn) is on, and does nothing at all while it is off. An absent source
// or clip plays nothing either.
class AudioUtils {
public:
    // `audioClip` once over whatever `audioSource` plays, at its volume times volumeScale.
    static void PlaySound(platform::AudioSource* audioSource,
                          const platform::Ref<platform::AudioClip>& audioClip,
                          float volumeScale = 1.0f);
    // One of `audioClips`, chosen at random, as PlaySound does; an empty list plays nothing.
    static void PlayRandomSound(platform::AudioSource* audioSource,
                                const std::vector<platform::Ref<platform::AudioClip>>& audioClips,
                                float volumeScale = 1.0f);
    // `audioClip` becomes the source's own clip and plays in a loop from its beginning.
    static void StartLoopingSound(platform::AudioSource* audioSource,
                                  const platform::Ref<platform::AudioClip>& audioClip);
    // Stops the source and clears its loop flag, whatever the switch says.
    static void StopLooping(platform::AudioSource* audioSource);
};

}  // namespace game
