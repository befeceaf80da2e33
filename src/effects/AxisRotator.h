#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace game {

// Turns its object at a constant rate about the object's own axes: `Axis` degrees per second
// about x, y and z, times `smooth`, in game time (so it stands still while the game is paused).
class AxisRotator : public platform::Component {
public:
    glm::vec3 Axis{0.0f};
    float smooth = 1.0f;

    void Update() override;

    static void Reflect(platform::ClassBuilder<AxisRotator>& c) {
        c.Name("AxisRotator").Base<platform::Component>();
        c.Field<&AxisRotator::Axis>("Axis");
        c.Field<&AxisRotator::smooth>("smooth");
    }
};

}  // namespace game
