#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/input/Key.h"

namespace game {

// Switches a component on and off with a key, on desktop machines only (a phone has no
// keyboard): the frame-rate overlay's switch. The key is named as the engine spells it ("F3").
class DesktopKeyToggle : public platform::Component {
public:
    std::string key = "F3";
    // The component that the key switches.
    platform::Ref<platform::Component> target;

    void Start() override;
    void Update() override;

    static void Reflect(platform::ClassBuilder<DesktopKeyToggle>& c) {
        c.Name("DesktopKeyToggle").Base<platform::Component>();
        c.Field<&DesktopKeyToggle::key>("key");
        c.Field<&DesktopKeyToggle::target>("target");
    }

private:
    platform::Key parsedKey_ = platform::Key::Unknown;
};

}  // namespace game
