// The desktop library's side: SDL's window, events and sound, and libcurl's network, behind
// the platform the program asks for when it opens a window.

#include <memory>
#include <string>

#include "platform/backends/curl/CurlWebTransport.h"
#include "platform/backends/desktop/DesktopLibrary.h"
#include "platform/backends/sdl/SdlEventSource.h"
#include "platform/backends/sdl/SdlMixerAudioBackend.h"
#include "platform/backends/sdl/SdlWindow.h"

namespace platform {
namespace {

class SdlDesktopWindow : public DesktopWindow {
public:
    // The event source keeps a reference to the window, so it is built from *window_, which
    // already holds the window by then; the moved-from parameter would be null here.
    explicit SdlDesktopWindow(std::unique_ptr<SdlWindow> window)
        : window_(std::move(window)), events_(*window_) {}

    void Poll(std::vector<InputEvent>& events) override { events_.Poll(events); }
    void Present(const FrameBuffer& frame, std::span<const PixelBounds> changed) override {
        window_->Present(frame, changed);
    }
    void PresentAgain() override { window_->PresentAgain(); }
    bool QuitRequested() const override { return events_.QuitRequested(); }

private:
    // The order of these two fields matters: members are built top down and destroyed bottom up,
    // so the window exists before events_ refers to it and outlives it.
    std::unique_ptr<SdlWindow> window_;
    SdlEventSource events_;
};

class SdlCurlPlatform : public DesktopLibrary {
public:
    std::unique_ptr<DesktopWindow> OpenWindow(const DesktopWindow::Options& options,
                                              std::string& problem) override {
        SdlWindow::Options sdlOptions;
        sdlOptions.title = options.title;
        sdlOptions.windowSize = options.windowSize;
        sdlOptions.contentSize = options.contentSize;
        std::unique_ptr<SdlWindow> window = SdlWindow::Open(sdlOptions, problem);
        // Whatever SdlWindow::Open put in `problem` goes back to the caller unchanged.
        if (!window) {
            return nullptr;
        }
        return std::make_unique<SdlDesktopWindow>(std::move(window));
    }

    // The empty braces take the default options: 44100 Hz, 2 channels, 1024-frame buffers and 32
    // voices. The result is null when there is no audio device.
    std::unique_ptr<AudioBackend> OpenAudio() override { return SdlMixerAudioBackend::Open({}); }

    WebTransport& Network() override { return network_; }

private:
    CurlWebTransport network_;
};

}  // namespace
}  // namespace platform

// Called once by DesktopLibrary::Load; the platform lives as long as the process.
extern "C" __attribute__((visibility("default"))) platform::DesktopLibrary*
DressUpDesktopLibrary() {
    // Built on the first call; later calls return the same object, which the caller must not
    // delete.
    static platform::SdlCurlPlatform desktop;
    return &desktop;
}
