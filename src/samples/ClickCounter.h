#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace game {

// Counts the presses of the buttons bound to its Click method and writes a log line for each:
// the sample scene's proof that interface input arrives, as Heartbeat is for frames.
class ClickCounter : public platform::Component {
public:
    std::string message = "Clicked";
    int32_t clicks = 0;

    void Click() {
        ++clicks;
        platform::Log::InfoF("{} {} on \"{}\"", message, clicks, GetGameObject().GetName());
    }

    static void Reflect(platform::ClassBuilder<ClickCounter>& c) {
        c.Name("ClickCounter").Base<platform::Component>();
        c.Field<&ClickCounter::message>("message");
        c.Field<&ClickCounter::clicks>("clicks").NotSaved();
        c.Method<&ClickCounter::Click>("Click");
    }
};

}  // namespace game
