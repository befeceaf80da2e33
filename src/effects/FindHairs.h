#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// A button handler that hides the scene object tagged "hair".
class FindHairs : public platform::Component {
public:
    // Nothing reads it.
    bool enable_hair = false;
    // When set, Find_hair hides the hair object.
    bool disable_hair = false;
    // Nothing reads it.
    platform::Ref<platform::GameObject> hairs;

    void Find_hair();

    static void Reflect(platform::ClassBuilder<FindHairs>& c) {
        c.Name("FindHairs").Base<platform::Component>();
        c.Field<&FindHairs::enable_hair>("enable_hair");
        c.Field<&FindHairs::disable_hair>("disable_hair");
        c.Field<&FindHairs::hairs>("hairs");
        c.Method<&FindHairs::Find_hair>("Find_hair");
    }
};

}  // namespace game
