#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace platform {

// What a binding changes on its target object.
enum class AnimatedProperty : int32_t {
    Scale = 0,     // local scale (x, y, z)
    Position = 1,  // local position (x, y, z)
    Color = 2,     // the `color` field of every component that declares one (r, g, b, a)
    Active = 3,    // the object's own active flag (x != 0)
    Zoom = 4,      // the `zoom` field of every component that declares one (x): a camera's zoom
};

// One property an animator flag drives: while the flag is true the property moves to
// whenTrue, while false to whenFalse, over `duration` seconds of game time (linearly, from
// wherever the property stands when the flag changes); 0 or less changes it at once.
struct AnimatorBinding {
    std::string flag;
    AnimatedProperty property = AnimatedProperty::Scale;
    Ref<GameObject> target;  // absent: the animator's own object
    glm::vec4 whenTrue{1.0f};
    glm::vec4 whenFalse{1.0f};
    float duration = 0.0f;
};

// The content names of the properties: "scale", "position", "color", "active", "zoom".
const char* AnimatedPropertyName(AnimatedProperty property);

// In content files:
//   {"flag": "Opened", "property": "scale", "target": <reference or null>,
//    "whenTrue": [1.2, 1.2, 1], "whenFalse": [1, 1, 1], "duration": 0.25}
// Values are arrays of one to four numbers (missing components are 1), or for "active" a
// boolean. Unknown or ill-typed members are reported and keep their defaults.
template <>
struct ValueTraits<AnimatorBinding> {
    static constexpr bool custom = true;
    static constexpr ValueKind kind = ValueKind::Record;
    static bool Read(AnimatorBinding& binding, const nlohmann::json& json, ReferenceContext& refs);
    static nlohmann::json Write(const AnimatorBinding& binding, ReferenceContext& refs);
    static void Copy(AnimatorBinding& dst, const AnimatorBinding& src, ReferenceContext& refs);
};

}  // namespace platform
