#include "platform/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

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
    // On X11 the window's surface is the display server's own shared picture, not a texture
    // that a GPU (or a software GL standing in for one) draws whole every frame. Other
    // drivers have no such picture and keep SDL's texture behind the surface.
    if (driver != nullptr && std::string_view(driver) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    // The window's own surface, which SDL keeps between frames: a frame that changed a few
    // areas redraws and sends only those, so the window costs what the frame drew.
    if (SDL_GetWindowSurface(w->window_) == nullptr) {
        problem = std::string("the window cannot be drawn in: ") + SDL_GetError();
        return nullptr;
    }
    w->watching_ = true;
    SDL_AddEventWatch(&SdlWindow::WatchEvents, w.get());
    return w;
}

SdlWindow::~SdlWindow() {
    if (watching_) {
        SDL_DelEventWatch(&SdlWindow::WatchEvents, this);
    }
    if (picture_ != nullptr) {
        SDL_FreeSurface(picture_);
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
    SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
    return size;
}

Letterbox SdlWindow::CurrentLetterbox() const {
    return Letterbox::Fit(DrawableSize(), contentSize_);
}

void SdlWindow::Present(const FrameBuffer& frame, std::span<const PixelBounds> changed) {
    if (frame.Width() <= 0 || frame.Height() <= 0) {
        return;
    }
    lastFrame_ = &frame;
    const bool sameFrameSize = shownFrameSize_ == glm::ivec2(frame.Width(), frame.Height());
    if (changed.empty() || !sameFrameSize || !Show(frame, changed)) {
        Show(frame, {});
    }
}

void SdlWindow::PresentAgain() {
    if (lastFrame_ == nullptr) {
        return;
    }
    if (!pictureLost_.load() && DrawableSize() == shownDrawableSize_) {
        return;  // still on screen
    }
    Show(*lastFrame_, {});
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

bool SdlWindow::Show(const FrameBuffer& frame, std::span<const PixelBounds> changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return true;  // nothing to draw in; the next frame tries again
    }
    const glm::ivec2 drawable(surface->w, surface->h);
    const bool whole = changed.empty() || pictureLost_.load() || drawable != shownDrawableSize_ ||
                       picture_ == nullptr;
    if (!whole) {
        // Only the changed areas: scaled into the kept picture, then sent.
        std::vector<SDL_Rect> rects;
        for (const PixelBounds& area : changed) {
            const PixelBounds done = ScaleArea(frame, area, ScaledPictureOf(drawable));
            if (!done.IsEmpty()) {
                rects.push_back({done.x0, done.y0, done.x1 - done.x0, done.y1 - done.y0});
            }
        }
        for (SDL_Rect& rect : rects) {
            SDL_Rect copy = rect;
            SDL_BlitSurface(picture_, &rect, surface, &copy);
        }
        if (!rects.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
        }
        return true;
    }
    if (!changed.empty()) {
        return false;  // the caller shows the whole frame
    }
    pictureLost_.store(false);
    shownDrawableSize_ = drawable;
    shownFrameSize_ = {frame.Width(), frame.Height()};
    if (picture_ == nullptr || picture_->w != drawable.x || picture_->h != drawable.y) {
        if (picture_ != nullptr) {
            SDL_FreeSurface(picture_);
        }
        // RGBA32 names the byte order R, G, B, A on every machine: the frame buffer's own.
        picture_ =
            SDL_CreateRGBSurfaceWithFormat(0, drawable.x, drawable.y, 32, SDL_PIXELFORMAT_RGBA32);
        if (picture_ == nullptr) {
            return true;
        }
        SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);  // copied, never blended
    }
    SDL_FillRect(picture_, nullptr, SDL_MapRGBA(picture_->format, 0, 0, 0, 255));
    ScaleArea(frame, {0, 0, frame.Width(), frame.Height()}, ScaledPictureOf(drawable));
    SDL_BlitSurface(picture_, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(window_);
    return true;
}

ScaledPicture& SdlWindow::ScaledPictureOf(glm::ivec2 drawable) {
    const Letterbox box = Letterbox::Fit(drawable, shownFrameSize_);
    scaled_.rgba = static_cast<uint8_t*>(picture_->pixels);
    scaled_.width = picture_->w;
    scaled_.height = picture_->h;
    scaled_.origin = box.origin;
    scaled_.size = box.size;
    return scaled_;
}

}  // namespace platform
