#pragma once

#include "platform/core/Component.h"

namespace game {

// Serves the requests for a release of unused pictures (DynamicSprite asks at its teardown) at
// most once per `checkDelay` seconds of game time: every request made between two checks is
// served by one release, which the resource store runs in the background. The first unloader
// that runs is kept for the whole run (its object survives scene loads); later ones live with
// their scenes and serve the same requests.
class DynamicUnloader : public platform::Component {
public:
    // A release has been asked for and not issued yet.
    static inline bool needUnload = false;
    // The first unloader that ran.
    static inline platform::Ref<DynamicUnloader> _inst;
    // Shortest time between two checks, in seconds.
    static constexpr float checkDelay = 0.5f;

    // Asks for a release at the next check.
    static void ConfirmNeedUnload() { needUnload = true; }

    void Start() override;
    void Update() override;

    static void Reflect(platform::ClassBuilder<DynamicUnloader>& c) {
        c.Name("DynamicUnloader").Base<platform::Component>();
        c.StaticField<&DynamicUnloader::needUnload>("needUnload");
        c.StaticField<&DynamicUnloader::_inst>("_inst").Private();
        c.Field<&DynamicUnloader::lastCheck>("lastCheck").Private();
    }

private:
    // Game time of this unloader's last check.
    float lastCheck = 0.0f;
};

}  // namespace game
