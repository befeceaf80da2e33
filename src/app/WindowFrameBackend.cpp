/*
 * Runs the game in a desktop window: input is polled as a frame begins, and the composed picture
 * is shown as it ends, followed by a sleep that holds the pace. OpenWindow comes first, since the
 * constructor needs both the window and the desktop library it yields.
 */
#include "app/WindowFrameBackend.h"

#include <thread>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

namespace app {
namespace {
// Without vertical sync (a virtual display, some drivers) the loop would spin as fast as the
// machine goes; a phone game runs at 60.
constexpr std::chrono::microseconds kShortestFrame{16667};

std::unique_ptr<platform::AudioBackend> OpenAudio(platform::DesktopLibrary& desktop,
                                                  platform::World& world) {
    std::unique_ptr<platform::AudioBackend> audio = desktop.OpenAudio();
    if (!audio) {  // it has said why; the game plays on without sound
        audio = std::make_unique<platform::SilentAudioBackend>(world.Time());
    }
    return audio;
}
}  // namespace

std::unique_ptr<platform::DesktopWindow> WindowFrameBackend::OpenWindow(
    const AppOptions& options, const std::filesystem::path& library,
    platform::DesktopLibrary*& desktop) {
    platform::DesktopWindow::Options windowOptions;
    windowOptions.windowSize = {options.windowSize.width, options.windowSize.height};
    windowOptions.contentSize = {options.screenSize.width, options.screenSize.height};
    std::string problem;
    desktop = platform::DesktopLibrary::Load(library, problem);
    std::unique_ptr<platform::DesktopWindow> window;
    if (desktop != nullptr) {
        window = desktop->OpenWindow(windowOptions, problem);
    }
    // `problem` holds the reason of whichever step failed, loading the library or opening the
    // window.
    if (!window) {
        platform::Log::ErrorF(
            "Cannot open the game's window: {}. Run with --headless to play "
            "without a display.",
            problem);
    }
    return window;
}

// `window` must not be null: it is dereferenced for sources_. Members are built in the order the
// class declares them, so audio_ exists before its attachment, and the attachments are the first
// to go on destruction.
WindowFrameBackend::WindowFrameBackend(platform::World& world, platform::Input& input,
                                       platform::ScriptedInputSource& script,
                                       platform::DesktopLibrary& desktop,
                                       std::unique_ptr<platform::DesktopWindow> window,
                                       platform::TextRasterizer* fonts,
                                       std::filesystem::path dataFolder)
    : world_(world),
      input_(input),
      window_(std::move(window)),
      sources_(*window_, script),
      audio_(OpenAudio(desktop, world)),
      composer_(world, fonts, std::move(dataFolder)),
      nextFrame_(std::chrono::steady_clock::now()),
      inputAttachment_(world, input),
      audioAttachment_(world, *audio_),
      frameAttachment_(world, *this) {
    input_.SetSource(&sources_);
}

WindowFrameBackend::~WindowFrameBackend() {
    // sources_ is destroyed after this body, so input_ has to drop its pointer here.
    input_.SetSource(nullptr);
}

void WindowFrameBackend::BeginFrame() {
    input_.Poll();
    if (window_->QuitRequested()) {
        world_.Quit();
    }
}

void WindowFrameBackend::FinishFrame() {
    // The captures asked for in this frame take its picture before the window shows it.
    const platform::FrameBuffer& frame = composer_.FinishFrame();
    if (composer_.LastFrameUnchanged()) {
        window_->PresentAgain();  // nothing new to upload
    } else {
        // A whole redraw is handed over as an empty list of areas.
        const platform::FrameDamage& damage = composer_.LastDamage();
        window_->Present(frame, damage.whole
                                    ? std::span<const platform::PixelBounds>()
                                    : std::span<const platform::PixelBounds>(damage.areas));
    }
    const auto now = std::chrono::steady_clock::now();
    // A late frame moves the deadline to now, so lost time is not made up by a burst of short
    // frames. With the last deadline at 100 ms, a frame done at 110 sleeps until about 116.7; one
    // done at 130 does not sleep, and the next deadline counts from 130.
    nextFrame_ = std::max(nextFrame_ + kShortestFrame, now);
    if (nextFrame_ > now) {
        std::this_thread::sleep_until(nextFrame_);
    }
}

}  // namespace app
