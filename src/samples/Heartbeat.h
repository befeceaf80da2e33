#pragma once

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

// Writes a log line every `intervalSeconds` of game time: the sample scene's proof of life,
// handy to see that a headless run really steps frames and frame tasks.
class Heartbeat : public platform::Component {
public:
    float intervalSeconds = 1.0f;
    std::string message = "Heartbeat";

    void Start() override { StartTask("Beat", Beat()); }

    static void Reflect(platform::ClassBuilder<Heartbeat>& c) {
        c.Name("Heartbeat").Base<platform::Component>();
        c.Field<&Heartbeat::intervalSeconds>("intervalSeconds");
        c.Field<&Heartbeat::message>("message");
    }

private:
    platform::Task Beat() {
        int beats = 0;
        while (true) {
            co_await platform::WaitSeconds{intervalSeconds};
            ++beats;
            const platform::FrameTime& t = GetWorld().Time();
            platform::Log::InfoF("{} {} on \"{}\": frame {}, {:.2f} s", message, beats,
                                 GetGameObject().GetName(), t.frameCount, t.gameTime);
        }
    }
};

}  // namespace game
