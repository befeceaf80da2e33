#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "platform/backends/sdl/Letterbox.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"
#include "platform/render/FrameScaler.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform {

// The game's window: phone-shaped, resizable and high-density aware. It shows frames of the
// game's screen (its content size) letterboxed, scaled into the window's own surface, which
// it keeps between frames: a frame that changed a few areas redraws and sends only those.
class SdlWindow {
public:
    struct Options {
        std::string title = "Dress Up";
        glm::ivec2 windowSize{540, 960};     // in the desktop's points
        glm::ivec2 contentSize{1080, 1920};  // the game's screen, in pixels
    };

    // Null, with one sentence in `problem` saying why, when there is no display to open a
    // window on (no DISPLAY or WAYLAND_DISPLAY, or the video system does not start).
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& problem);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows `frame` (of the content size) in the window, bars around it. Only the `changed`
    // areas are redrawn when the window holds the frame before (none: all of it is). The frame
    // must live on while the window shows it: a resize redraws it from there.
    void Present(const FrameBuffer& frame, std::span<const PixelBounds> changed);
    // For a frame that changed nothing: the window keeps showing the frame given last, which
    // is shown again only when the window lost it, being exposed, shown or resized since.
    void PresentAgain();

    // Where the picture is in the window now (it follows resizes).
    Letterbox CurrentLetterbox() const;
    // The window's size in points and its drawable size in pixels (larger on high-density
    // displays).
    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;

private:
    SdlWindow() = default;
    // Redraws the changed areas (false when the whole picture must be drawn instead), or the
    // whole picture when `changed` is empty.
    bool Show(const FrameBuffer& frame, std::span<const PixelBounds> changed);
    ScaledPicture& ScaledPictureOf(glm::ivec2 drawable);
    static int WatchEvents(void* self, ::SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Surface* picture_ = nullptr;  // the frame scaled to the window, in the frame's format
    ScaledPicture scaled_;
    const FrameBuffer* lastFrame_ = nullptr;
    glm::ivec2 shownFrameSize_{0};
    bool watching_ = false;
    glm::ivec2 contentSize_{0};
    bool videoStarted_ = false;
    // Set when the window's picture may have been lost; SDL may call its event watch from
    // another thread.
    std::atomic<bool> pictureLost_{true};
    glm::ivec2 shownDrawableSize_{0};
};

}  // namespace platform
