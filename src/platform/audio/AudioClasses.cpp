/*
 * Registers the audio clip and audio source classes with the class registry the caller passes in.
 */
#include "platform/audio/AudioClasses.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace platform {

void RegisterAudioClasses(platform::ClassRegistry& registry) {
    registry.Register<AudioClip>();
    registry.Register<AudioSource>();
}

}  // namespace platform
