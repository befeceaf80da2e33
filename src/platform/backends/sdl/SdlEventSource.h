#pragma once

#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/Key.h"

union SDL_Event;

namespace platform {

class SdlWindow;

// The window's events as the game's input: the mouse as a pointer, fingers on a touch screen
// as touches, keys (Escape and the phone's back button both as Key::Escape), with positions
// mapped through the letterbox into the game's screen pixels (origin bottom-left). Each poll
// drains SDL's event queue; closing the window is remembered for the frame loop.
class SdlEventSource : public InputSource {
public:
    explicit SdlEventSource(const SdlWindow& window) : window_(window) {}

    void Poll(std::vector<InputEvent>& events) override;
    // The player closed the window (or the system asked the app to quit).
    bool QuitRequested() const { return quitRequested_; }

    // The game's key for an SDL key code and scan code; Key::Unknown for keys it has no use
    // for.
    static Key KeyFromSdl(int keycode, int scancode);

private:
    void Translate(const SDL_Event& event, std::vector<InputEvent>& events);

    const SdlWindow& window_;
    bool quitRequested_ = false;
};

}  // namespace platform
