/*
 * Turns SDL's event queue into the game's input events. Poll empties the queue and hands each
 * event to Translate, which maps positions through the window's current letterbox and key codes
 * through KeyFromSdl, then appends the result to the caller's list. Requests to close set a flag
 * instead of adding an event, and the frame loop reads it through QuitRequested.
 */
#include "platform/backends/sdl/SdlEventSource.h"

#include <SDL.h>

#include "platform/backends/sdl/SdlWindow.h"

namespace platform {

Key SdlEventSource::KeyFromSdl(int keycode, int scancode) {
    // Tested before the key code, so the back button is recognised whatever key code comes with
    // it.
    if (scancode == SDL_SCANCODE_AC_BACK) {
        return Key::Escape;  // the phone's back button
    }
    // SDL's letter codes are consecutive, so an offset is enough: SDLK_c is 2 past SDLK_a and
    // gives Key::A + 2. This needs Key to list its letters in the same unbroken order; the digits
    // and F1 to F12 below rely on the same.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return Key(int(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return Key(int(Key::Alpha0) + (keycode - SDLK_0));
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return Key(int(Key::F1) + (keycode - SDLK_F1));
    }
    switch (keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        default:
            return Key::Unknown;
    }
}

namespace {

MouseButton ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return MouseButton::Secondary;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        // The left button lands here, and so do extra ones such as side buttons, which therefore
        // act as the primary button.
        default:
            return MouseButton::Primary;
    }
}

}  // namespace

void SdlEventSource::Poll(std::vector<InputEvent>& events) {
    SDL_Event event;
    // Events are appended, and what the list already holds is kept.
    while (SDL_PollEvent(&event) != 0) {
        Translate(event, events);
    }
}

void SdlEventSource::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
    // Mouse positions come in window points, finger positions as fractions of the window; both
    // become drawable pixels and then, through the letterbox, screen pixels.
    const Letterbox box = window_.CurrentLetterbox();
    const glm::vec2 drawable(window_.DrawableSize());
    const glm::ivec2 points = window_.WindowSize();
    // On a high-density display the drawable has more pixels than the window has points. With an
    // 800x600 window, a 1600x1200 drawable and 400x300 content, the scale is 2: a mouse at (200,
    // 150) becomes drawable (400, 300), a quarter across and down the picture, so screen (100,
    // 225) with y counted from the bottom. A window without size uses 1, which avoids dividing by
    // zero.
    const glm::vec2 pointScale =
        points.x > 0 && points.y > 0 ? drawable / glm::vec2(points) : glm::vec2(1.0f);
    auto mouseAt = [&](int x, int y) { return box.ToScreen(glm::vec2(x, y) * pointScale); };
    auto fingerAt = [&](float x, float y) { return box.ToScreen(glm::vec2(x, y) * drawable); };

    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends SDL_QUIT by itself only when the last window closes, so the close event is
            // handled as well. Nothing here clears the flag again.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitRequested_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger events below already carry them, and one tap would otherwise count twice.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                events.push_back(InputEvent::Mouse(
                    event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown
                                                      : InputEventType::MouseUp,
                    mouseAt(event.button.x, event.button.y), ButtonFromSdl(event.button.button)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                events.push_back(InputEvent::Mouse(InputEventType::MouseMove,
                                                   mouseAt(event.motion.x, event.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                                        : event.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                                     : InputEventType::TouchMove;
            // The finger's id goes along so that its moves and release can be matched to its
            // press.
            events.push_back(InputEvent::Touch(type, int64_t(event.tfinger.fingerId),
                                               fingerAt(event.tfinger.x, event.tfinger.y)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) {
                break;  // held keys stay down; the game sees one press
            }
            const Key key = KeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
            // Keys the game has no use for add no event.
            if (key != Key::Unknown) {
                events.push_back(InputEvent::Keyboard(
                    event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                    key));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace platform
