#pragma once

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Beside the audio source that plays the game's music: every frame it sets that source's
// volume from the music switch ("muz": 1.0 when on, 0.0 when off; the music keeps playing
// silently). On its first frame it also settles the rain effect: a copy of `rain` goes into the
// scene when the template is set, and otherwise the scene's object tagged "rain" is removed.
class AudioS : public platform::Component {
public:
    // Pictures the designers keep with the music; nothing reads them.
    std::vector<platform::Ref<platform::Sprite>> backs;
    // The rain effect's template; may be unset.
    platform::Ref<platform::GameObject> rain;

    void Start() override;
    void Update() override;

    static void Reflect(platform::ClassBuilder<AudioS>& c) {
        c.Name("AudioS").Base<platform::Component>();
        c.Field<&AudioS::backs>("backs");
        c.Field<&AudioS::rain>("rain");
    }

private:
    bool reportedMissingSource = false;
};

}  // namespace game
