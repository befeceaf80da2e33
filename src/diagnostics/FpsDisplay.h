#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/GUI.h"

namespace game {

// The frame-rate overlay: counts frames over windows of at least `interval` seconds of game
// time (the first from game time 0) and shows the rate of the last closed window as
// "FPS:<rate>" in white with a dark rim (readable over any background), along the bottom
// tenth of the screen. It shows 0 until the first
// window closes; while the game is paused no window closes.
class FpsDisplay : public platform::Component {
public:
    // The label as OnGUI draws it on a screen of that size, in GUI coordinates (from the
    // top-left corner): the bottom strip H / 10 pixels high, the font as high as the strip.
    struct Label {
        platform::Rect position;
        platform::GUIStyle style;
    };
    static Label LabelFor(int screenWidth, int screenHeight);

    int32_t GetFps() const { return fps; }

    void LateUpdate() override;
    void OnGUI() override;

    static void Reflect(platform::ClassBuilder<FpsDisplay>& c) {
        c.Name("FpsDisplay").Base<platform::Component>();
        c.Field<&FpsDisplay::interval>("interval").Private();
        c.Field<&FpsDisplay::startTime>("startTime").Private();
        c.Field<&FpsDisplay::dt>("dt").Private();
        c.Field<&FpsDisplay::flameCnt>("flameCnt").Private();
        c.Field<&FpsDisplay::fps>("fps").Private();
    }

private:
    // Shortest length of a measuring window, in seconds.
    float interval = 0.2f;
    // Game time at the start of the current window.
    float startTime = 0.0f;
    // Length of the current window so far, as of the last frame.
    float dt = 0.0f;
    // Frames counted in the current window.
    int32_t flameCnt = 0;
    // The last measured rate, frames per second.
    int32_t fps = 0;
};

}  // namespace game
