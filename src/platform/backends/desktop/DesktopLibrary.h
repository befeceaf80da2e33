#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/InputSource.h"

namespace platform {

class AudioBackend;
class FrameBuffer;
struct PixelBounds;
class WebTransport;

// The game's window: it shows the finished frames and is the source of the player's input.
class DesktopWindow : public InputSource {
public:
    struct Options {
        std::string title = "Dress Up";
        glm::ivec2 windowSize{540, 960};     // in the desktop's points
        glm::ivec2 contentSize{1080, 1920};  // the game's screen, in pixels
    };

    // Shows `frame` (of the content size) in the window, bars around it. Only the `changed`
    // areas of it differ from the frame given last (none: all of it may differ).
    virtual void Present(const FrameBuffer& frame, std::span<const PixelBounds> changed) = 0;
    // For a frame that changed nothing: the window keeps showing the frame given last.
    virtual void PresentAgain() = 0;
    // The player closed the window (or the system asked the app to quit).
    virtual bool QuitRequested() const = 0;
};

// What only a run in a window needs: the window, the sound device and the network. It lives in
// a library of its own, loaded when a window opens, so that runs without one (headless runs,
// tests, the content checker) load none of the display, sound and network libraries.
class DesktopLibrary {
public:
    // The library's file name; it is looked for beside the program.
    static constexpr const char* kLibraryName = "libdressup_desktop.so";
    // The function of the library that hands out its platform.
    static constexpr const char* kEntryPoint = "DressUpDesktopLibrary";

    // The platform of the library at `library` (beside the program when empty), loaded once
    // and kept until the process ends (sound clips may hold the library's data to the last);
    // null, with one sentence in `problem`, when it cannot be loaded.
    static DesktopLibrary* Load(const std::filesystem::path& library, std::string& problem);

    // Null, with one sentence in `problem` saying why, when there is no display to open a
    // window on.
    virtual std::unique_ptr<DesktopWindow> OpenWindow(const DesktopWindow::Options& options,
                                                      std::string& problem) = 0;
    // The sound device; null (it has said why) when there is none.
    virtual std::unique_ptr<AudioBackend> OpenAudio() = 0;
    // The network, for the web fetch service; it lives as long as the process.
    virtual WebTransport& Network() = 0;

protected:
    ~DesktopLibrary() = default;
};

}  // namespace platform
