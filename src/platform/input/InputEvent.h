#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/input/Key.h"

namespace platform {

enum class MouseButton : int32_t { Primary = 0, Secondary = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

enum class InputEventType {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,  // the system took the finger away (a call came in, a gesture of the OS)
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
    KeyUp,
};

// One thing the player did. Positions are screen pixels with the origin at the bottom-left
// corner, so a window backend flips y (windows count rows from the top) and scales normalised
// finger positions by the screen size when it turns its own events into these.
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int64_t fingerId = 0;  // touches: stays the same from down to up
    glm::vec2 position{0.0f};
    MouseButton button = MouseButton::Primary;  // mouse down and up
    Key key = Key::Unknown;                     // key down and up

    static InputEvent Touch(InputEventType type, int64_t fingerId, glm::vec2 position) {
        InputEvent e;
        e.type = type;
        e.fingerId = fingerId;
        e.position = position;
        return e;
    }
    static InputEvent Mouse(InputEventType type, glm::vec2 position,
                            MouseButton button = MouseButton::Primary) {
        InputEvent e;
        e.type = type;
        e.position = position;
        e.button = button;
        return e;
    }
    static InputEvent Keyboard(InputEventType type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
};

}  // namespace platform
