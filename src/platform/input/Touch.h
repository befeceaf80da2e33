#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

// What a finger did this frame. Began and Ended/Canceled each last exactly one frame; a finger
// that goes down and up within one frame is Began in that frame and Ended in the next, so no
// press is lost.
enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
