#include "platform/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL falls back to these when it cannot reach a display server; they show nothing. They are
// used only when asked for by name (SDL_VIDEODRIVER).
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string DisplayName() {
    if (EnvironmentSet("WAYLAND_DISPLAY")) {
        return std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
    }
    return std::string("DISPLAY=") + (EnvironmentSet("DISPLAY") ? std::getenv("DISPLAY") : "");
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& problem) {
    // Without a display server to talk to, SDL would fall back to drivers that show nothing
    // (or wait on a server that is not there); say so at once instead.
    if (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        problem = "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // A tap on a touch screen is a touch only: SDL must not also report it as a mouse click,
    // which would press a button twice; and the mouse must not turn into touches either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Talk only to the display server the environment names (SDL_VIDEODRIVER still decides
    // when set), so that a missing one is not followed by noise from trying the other.
    if (EnvironmentSet("DISPLAY") != EnvironmentSet("WAYLAND_DISPLAY")) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, EnvironmentSet("DISPLAY") ? "x11" : "wayland",
                                SDL_HINT_DEFAULT);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem = "the display (" + DisplayName() + ") cannot be opened: " + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!EnvironmentSet("SDL_VIDEODRIVER") && (driver == nullptr || ShowsNothing(driver))) {
        problem = "the display (" + DisplayName() + ") cannot be opened";
        return nullptr;
    }
    w->contentSize_ = options.contentSize;
    w->window_ = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowSize.x,
        options.windowSize.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        problem = std::string("the window cannot be created: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 90, 160);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (w->renderer_ == nullptr) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (w->renderer_ == nullptr) {
        problem = std::string("the window cannot be drawn in: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AddEventWatch(&SdlWindow::WatchEvents, w.get());
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_ != nullptr) {
        SDL_DelEventWatch(&SdlWindow::WatchEvents, this);
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last user of SDL also releases what SDL keeps for the process (its D-Bus
        // connection among others).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size(0);
    if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0) {
        return WindowSize();
    }
    return size;
}

Letterbox SdlWindow::CurrentLetterbox() const {
    return Letterbox::Fit(DrawableSize(), contentSize_);
}

void SdlWindow::Present(const FrameBuffer& frame, std::span<const PixelBounds> changed) {
    if (frame.Width() <= 0 || frame.Height() <= 0) {
        return;
    }
    bool whole = changed.empty();
    if (texture_ == nullptr || textureSize_ != glm::ivec2(frame.Width(), frame.Height())) {
        whole = true;
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        // RGBA32 names the byte order R, G, B, A on every machine: the frame buffer's own.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.Width(), frame.Height());
        textureSize_ = {frame.Width(), frame.Height()};
        if (texture_ == nullptr) {
            return;
        }
    }
    if (whole) {
        SDL_UpdateTexture(texture_, nullptr, frame.Data(), frame.Stride());
    } else {
        // The texture holds the frame before: only what changed goes up (a frame's upload is
        // eight megabytes at the phone's size).
        const PixelBounds all{0, 0, frame.Width(), frame.Height()};
        for (const PixelBounds& area : changed) {
            const PixelBounds a = area.Intersect(all);
            if (a.IsEmpty()) {
                continue;
            }
            const SDL_Rect rect{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
            const uint8_t* first =
                frame.Data() + size_t(a.y0) * size_t(frame.Stride()) + size_t(a.x0) * 4;
            SDL_UpdateTexture(texture_, &rect, first, frame.Stride());
        }
    }
    Show();
}

void SdlWindow::PresentAgain() {
    if (texture_ == nullptr) {
        return;
    }
    if (!pictureLost_.load() && DrawableSize() == shownDrawableSize_) {
        return;  // still on screen
    }
    Show();
}

int SdlWindow::WatchEvents(void* self, SDL_Event* event) {
    auto* window = static_cast<SdlWindow*>(self);
    if (event->type == SDL_WINDOWEVENT &&
        event->window.windowID == SDL_GetWindowID(window->window_)) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                window->pictureLost_.store(true);
                break;
            default:
                break;
        }
    }
    return 1;
}

void SdlWindow::Show() {
    pictureLost_.store(false);
    shownDrawableSize_ = DrawableSize();
    const Letterbox box = Letterbox::Fit(DrawableSize(), textureSize_);
    const SDL_Rect where{int(std::lround(box.origin.x)), int(std::lround(box.origin.y)),
                         int(std::lround(box.size.x)), int(std::lround(box.size.y))};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    SDL_RenderPresent(renderer_);
}

}  // namespace platform
