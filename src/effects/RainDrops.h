#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Sprite.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// The rain screen effect: thin drops falling over the whole view of the main camera, drawn
// above the scene's sprites. It lives on the root of the effect's template (tagged "rain"),
// which AudioS places in the scene. The drops are sprites of child objects ("Drop"), made when
// the effect wakes; they fall on game time, so they stand still while the game is paused, and
// a drop that leaves the bottom of the view comes back at the top at a new place. Placement is
// seeded, so runs repeat exactly.
class RainDrops : public platform::Component {
public:
    int32_t dropCount = 40;
    // Views per second: 1 crosses the view from top to bottom in one second.
    float fallSpeed = 0.8f;
    // Sizes as parts of the view's height and width.
    float dropLength = 0.035f;
    float dropWidth = 0.003f;
    // Sideways drift, as a part of the fall (a slanted rain).
    float slant = 0.08f;
    platform::Color color{0.75f, 0.85f, 1.0f, 0.55f};
    platform::Ref<platform::Sprite> sprite;
    int32_t sortingOrder = 900;
    int32_t seed = 7;

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(platform::ClassBuilder<RainDrops>& c) {
        c.Name("RainDrops").Base<platform::Component>();
        c.Field<&RainDrops::dropCount>("dropCount");
        c.Field<&RainDrops::fallSpeed>("fallSpeed");
        c.Field<&RainDrops::dropLength>("dropLength");
        c.Field<&RainDrops::dropWidth>("dropWidth");
        c.Field<&RainDrops::slant>("slant");
        c.Field<&RainDrops::color>("color");
        c.Field<&RainDrops::sprite>("sprite");
        c.Field<&RainDrops::sortingOrder>("sortingOrder");
        c.Field<&RainDrops::seed>("seed");
    }

private:
    struct Drop {
        platform::Ref<platform::GameObject> object;
        glm::vec2 place{0.0f};  // in the view: (0, 0) bottom-left, (1, 1) top-right
    };

    void Place(Drop& drop);

    std::vector<Drop> drops;
    std::minstd_rand random;
};

}  // namespace game
