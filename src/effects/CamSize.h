#pragma once

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

// The portrait-zoom toggle: flips the animator flag "camSize" of the camera object (what the
// flag animates is scene content). The tab selection switches it on for tabs marked for
// portrait zoom.
class CamSize : public platform::Component {
public:
    // The toggle created last.
    static inline platform::Ref<CamSize> Instance;

    // Icon pictures; nothing reads them.
    std::vector<platform::Ref<platform::Sprite>> im;
    // The camera object whose animator has the flag "camSize".
    platform::Ref<platform::GameObject> cam;
    // The portrait zoom is on.
    bool portret = false;
    // The button's icon; nothing changes it.
    platform::Ref<platform::Image> icon;

    // The portrait-zoom button's handler: toggles the zoom.
    void BtnPortret();

    void Awake() override;

    static void Reflect(platform::ClassBuilder<CamSize>& c) {
        c.Name("CamSize").Base<platform::Component>();
        c.StaticField<&CamSize::Instance>("Instance");
        c.Field<&CamSize::im>("im");
        c.Field<&CamSize::cam>("cam");
        c.Field<&CamSize::portret>("portret");
        c.Field<&CamSize::icon>("icon");
        c.Method<&CamSize::BtnPortret>("BtnPortret");
    }
};

}  // namespace game
