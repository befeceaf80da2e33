#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/AppOptions.h"
#include "platform/audio/AudioBackend.h"
#include "platform/backends/desktop/DesktopLibrary.h"
#include "platform/core/FrameBackend.h"
#include "platform/input/InputSource.h"
#include "platform/render/FrameComposer.h"

namespace platform {
class Input;
class ScriptedInputSource;
class TextRasterizer;
class World;
}  // namespace platform

namespace app {

// Plays in a window: each frame drawn by the software renderer and shown letterboxed; the
// window's mouse, touches and keys (and a script's, when one runs) as input; sound through the
// audio device, or none when there is no device; at most 60 frames a second. Closing the
// window quits the game at the end of that frame.
//
// While it lives it is attached to the world (input, audio, renderer and screen capture, and
// the frame backend); it must go before the world does.
class WindowFrameBackend : public platform::FrameBackend {
public:
    // The game's window for these options, from the desktop library (`library`, or the one
    // beside the program when empty); null when there is no display to open it on or the
    // library cannot be loaded, after one log line that says why and points to --headless.
    // The library's platform is set in `desktop`.
    static std::unique_ptr<platform::DesktopWindow> OpenWindow(const AppOptions& options,
                                                               const std::filesystem::path& library,
                                                               platform::DesktopLibrary*& desktop);

    // Sound comes from `desktop`'s device, or none when there is no device.
    WindowFrameBackend(platform::World& world, platform::Input& input,
                       platform::ScriptedInputSource& script, platform::DesktopLibrary& desktop,
                       std::unique_ptr<platform::DesktopWindow> window,
                       platform::TextRasterizer* fonts, std::filesystem::path dataFolder);
    ~WindowFrameBackend() override;
    WindowFrameBackend(const WindowFrameBackend&) = delete;
    WindowFrameBackend& operator=(const WindowFrameBackend&) = delete;

    // Polls the window's events (and the script's); a closed window quits at the frame's end.
    void BeginFrame() override;
    void DrawFrame() override { composer_.DrawFrame(); }
    // Shows the finished frame, then keeps to at most 60 frames a second.
    void FinishFrame() override;

    platform::FrameComposer& Composer() { return composer_; }

private:
    // The window's events first, then the script's, each frame.
    class WindowAndScript : public platform::InputSource {
    public:
        WindowAndScript(platform::InputSource& window, platform::InputSource& script)
            : window_(window), script_(script) {}
        void Poll(std::vector<platform::InputEvent>& events) override {
            window_.Poll(events);
            script_.Poll(events);
        }

    private:
        platform::InputSource& window_;
        platform::InputSource& script_;
    };

    platform::World& world_;
    platform::Input& input_;
    std::unique_ptr<platform::DesktopWindow> window_;
    WindowAndScript sources_;
    std::unique_ptr<platform::AudioBackend> audio_;
    platform::FrameComposer composer_;
    std::chrono::steady_clock::time_point nextFrame_;
    platform::ServiceAttachment inputAttachment_;
    platform::ServiceAttachment audioAttachment_;
    platform::FrameBackendAttachment frameAttachment_;
};

}  // namespace app
