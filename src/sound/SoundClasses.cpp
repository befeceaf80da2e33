#include "sound/SoundClasses.h"

#include "sound/AudioS.h"
#include "sound/Music.h"

namespace game {

void RegisterSoundClasses(platform::ClassRegistry& registry) {
    registry.Register<Music>();
    registry.Register<AudioS>();
}

}  // namespace game
