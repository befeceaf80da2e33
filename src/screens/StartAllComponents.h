#pragma once

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace game {

// The start-up interstitial: half a second of game time after its scene's first frame it shows
// the interstitial (if one is loaded then), but only for a player who has started a doll game
// before on this installation ("FirstLaunch" is 1). It bypasses ShowSometimes' 30-second rule.
class StartAllComponents : public platform::Component {
public:
    void Start() override;

    static void Reflect(platform::ClassBuilder<StartAllComponents>& c) {
        c.Name("StartAllComponents").Base<platform::Component>();
    }

private:
    platform::Task StartInter();
};

}  // namespace game
