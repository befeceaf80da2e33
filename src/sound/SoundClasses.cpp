#include "sound/SoundClasses.h"

#include "sound/AudioS.h"
#include "sound/Music.h"
#include "sound/SwitchIcon.h"

namespace game {

void RegisterSoundClasses(platform::ClassRegistry& registry) {
    registry.Register<Music>();
    registry.Register<AudioS>();
    registry.Register<SwitchIcon>();
    registry.Register<SoundEffectsSwitch>();
}

}  // namespace game
