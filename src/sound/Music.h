#pragma once

#include "platform/core/Component.h"

namespace game {

// The music button's switch, kept in the settings store under "muz" (0 off, anything else on;
// on when absent). It only stores the switch: the music's own AudioS hears it.
class Music : public platform::Component {
public:
    // Mirrors "muz" from the first frame on.
    bool on = true;

    void Start() override;
    // The music button's handler.
    void BtnSound();

    static constexpr const char* kMusicKey = "muz";
    // Whether the music switch in the store is on.
    static bool IsMusicSwitchOn(const platform::World& world);

    static void Reflect(platform::ClassBuilder<Music>& c) {
        c.Name("Music").Base<platform::Component>();
        c.Field<&Music::on>("on");
        c.Method<&Music::BtnSound>("BtnSound");
    }
};

}  // namespace game
