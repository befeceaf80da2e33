#pragma once

#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

// Where input comes from: the window's event queue, or a script in headless runs and tests.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the previous call, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace platform
