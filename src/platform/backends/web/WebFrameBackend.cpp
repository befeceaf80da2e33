/*
 * Joins the game's frames to a web page. The exported functions at the end are called by the
 * page's script; they find the living backend through Current() and only queue input, note a new
 * screen size or ask for a full repaint. The frame calls take it from there: BeginFrame applies
 * the size and polls input, and FinishFrame lets the composer finish the picture and sends the
 * changed rectangles to the canvas.
 */
#include "platform/backends/web/WebFrameBackend.h"

#include <emscripten.h>

#include <string_view>

#include "platform/core/World.h"
#include "platform/input/Input.h"

// WebPage.js
extern "C" {
void dressup_web_present(const uint8_t* pixels, int width, int height, const int32_t* rects,
                         int count);
void dressup_web_fix_screen(int width, int height);
}

namespace platform {
namespace {

// The backend that the page's events go to, set by the constructor. While it is null the exported
// functions drop what they are given.
WebFrameBackend* current = nullptr;

// The game's key for a DOM KeyboardEvent.key value.
Key KeyFromDom(std::string_view key) {
    // Both cases of a letter give the same key, so Shift and Caps Lock make no difference. The
    // sums need Key to list its letters, and its digits, in unbroken order: 'c' is Key::A + 2.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') {
            return Key(int(Key::A) + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return Key(int(Key::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return Key(int(Key::Alpha0) + (c - '0'));
        }
        if (c == ' ') {
            return Key::Space;
        }
    }
    // "F12" gives n = 12 and so Key::F1 + 11; "F0", "F13" and "Fn" are Unknown. A lone "F" never
    // gets here, being a letter above.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9') {
                return Key::Unknown;
            }
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12 ? Key(int(Key::F1) + n - 1) : Key::Unknown;
    }
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Escape", Key::Escape},       {"GoBack", Key::Escape},
        {"BrowserBack", Key::Escape},  {"Enter", Key::Return},
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
        {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow},
        {"ArrowUp", Key::UpArrow},     {"ArrowDown", Key::DownArrow},
    };
    for (const auto& [name, value] : kNamed) {
        if (key == name) {
            return value;
        }
    }
    return Key::Unknown;
}

}  // namespace

// The attachments are declared after the audio and the composer, so they are made once those exist
// and are destroyed before them.
WebFrameBackend::WebFrameBackend(World& world, Input& input, InputSource* extra,
                                 TextRasterizer* fonts, std::filesystem::path dataFolder,
                                 Options options)
    : world_(world),
      input_(input),
      extra_(extra),
      audio_(std::make_unique<WebAudioBackend>()),
      composer_(world, fonts, std::move(dataFolder), options.renderer),
      options_(options),
      inputAttachment_(world, input),
      audioAttachment_(world, static_cast<AudioBackend&>(*audio_)),
      frameAttachment_(world, *this) {
    current = this;
    input_.SetSource(this);
    // Set here because a fixed run takes no size from the page: Resize ignores it, so BeginFrame
    // has nothing to apply.
    if (options_.fixedWidth > 0 && options_.fixedHeight > 0) {
        world_.GetScreen().SetSize(options_.fixedWidth, options_.fixedHeight);
        dressup_web_fix_screen(options_.fixedWidth, options_.fixedHeight);
    }
}

WebFrameBackend::~WebFrameBackend() {
    input_.SetSource(nullptr);
    // A backend made later may have taken the pointer over; it then stays with that one.
    if (current == this) {
        current = nullptr;
    }
}

WebFrameBackend* WebFrameBackend::Current() {
    return current;
}

void WebFrameBackend::Resize(int width, int height, float safeX, float safeY, float safeW,
                             float safeH) {
    if (options_.fixedWidth > 0) {
        return;  // a scripted run keeps its screen
    }
    // The values are only noted: the world sees them at the next BeginFrame, so the page cannot
    // change the screen's size in the middle of a frame. Of several resizes between two frames the
    // last one counts.
    resized_ = true;
    width_ = width;
    height_ = height;
    safe_[0] = safeX;
    safe_[1] = safeY;
    safe_[2] = safeW;
    safe_[3] = safeH;
}

void WebFrameBackend::Poll(std::vector<InputEvent>& events) {
    // The queue is emptied as it is handed over, so each event is delivered once.
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    if (extra_ != nullptr) {
        extra_->Poll(events);
    }
}

void WebFrameBackend::BeginFrame() {
    // A size with a zero side is not applied; the flag stays set and the screen keeps its old size
    // until the page reports a usable one.
    if (resized_ && width_ > 0 && height_ > 0) {
        Screen& screen = world_.GetScreen();
        // A change of the safe area alone does not force a full copy.
        if (screen.width != width_ || screen.height != height_) {
            repaintWhole_ = true;
        }
        screen.SetSize(width_, height_);
        screen.safeArea = {safe_[0], safe_[1], safe_[2], safe_[3]};
        resized_ = false;
    }
    // Polled after the size is applied, so that the events are read with the new screen already in
    // place.
    input_.Poll();
}

void WebFrameBackend::FinishFrame() {
    composer_.FinishFrame();
    Present();
}

void WebFrameBackend::Present() {
    const FrameBuffer& frame = composer_.Frame();
    if (frame.Width() <= 0 || frame.Height() <= 0) {
        return;
    }
    const FrameDamage& damage = composer_.Renderer().LastDamage();
    rects_.clear();
    // The request for a full copy is cleared only here, so it outlives a call that returned early
    // for an empty frame.
    if (repaintWhole_ || damage.whole) {
        rects_.insert(rects_.end(), {0, 0, frame.Width(), frame.Height()});
        repaintWhole_ = false;
    } else {
        for (const PixelBounds& area : damage.areas) {
            if (!area.IsEmpty()) {
                // Four numbers for each area, the last two being its far corner and not its width
                // and height. Two areas make 8 numbers, passed to the page as a count of 2.
                rects_.insert(rects_.end(), {area.x0, area.y0, area.x1, area.y1});
            }
        }
    }
    if (!rects_.empty()) {
        dressup_web_present(frame.Bytes().data(), frame.Width(), frame.Height(), rects_.data(),
                            int(rects_.size() / 4));
    }
}

}  // namespace platform

// The page's events (WebPage.js), on the page's thread.
extern "C" {

// Types 0 to 3 are touches and use `id`; 4 to 6 are the mouse and use `button`. Other types are
// ignored. EMSCRIPTEN_KEEPALIVE keeps the function in the program for the page, though no C++ code
// here calls it.
EMSCRIPTEN_KEEPALIVE void dressup_web_pointer(int type, double id, float x, float y, int button) {
    platform::WebFrameBackend* page = platform::WebFrameBackend::Current();
    if (page == nullptr) {
        return;
    }
    using platform::InputEvent;
    using platform::InputEventType;
    const glm::vec2 at(x, y);
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3: {
            static constexpr InputEventType kTouch[] = {
                InputEventType::TouchDown, InputEventType::TouchMove, InputEventType::TouchUp,
                InputEventType::TouchCancel};
            page->Queue(InputEvent::Touch(kTouch[type], int64_t(id), at));
            break;
        }
        case 4:
        case 5:
        case 6: {
            static constexpr InputEventType kMouse[] = {
                InputEventType::MouseDown, InputEventType::MouseMove, InputEventType::MouseUp};
            // Numbered as in the DOM, where 1 is the middle button and 2 the right one. Any other
            // number, -1 included, counts as Primary.
            const platform::MouseButton which = button == 2   ? platform::MouseButton::Secondary
                                                : button == 1 ? platform::MouseButton::Middle
                                                              : platform::MouseButton::Primary;
            // The mouse types start at 4, so type 5 picks entry 1, MouseMove.
            page->Queue(InputEvent::Mouse(kMouse[type - 4], at, which));
            break;
        }
        default:
            break;
    }
}

// `key` must be a zero-terminated string and is read only during the call. Keys without a match in
// KeyFromDom are dropped.
EMSCRIPTEN_KEEPALIVE void dressup_web_key(int down, const char* key) {
    platform::WebFrameBackend* page = platform::WebFrameBackend::Current();
    if (page == nullptr) {
        return;
    }
    const platform::Key k = platform::KeyFromDom(key);
    if (k != platform::Key::Unknown) {
        page->Queue(platform::InputEvent::Keyboard(
            down != 0 ? platform::InputEventType::KeyDown : platform::InputEventType::KeyUp, k));
    }
}

// A size reported while no backend lives is lost, not kept for the next one.
EMSCRIPTEN_KEEPALIVE void dressup_web_resize(int width, int height, float safeX, float safeY,
                                             float safeW, float safeH) {
    if (platform::WebFrameBackend* page = platform::WebFrameBackend::Current()) {
        page->Resize(width, height, safeX, safeY, safeW, safeH);
    }
}

// Copies nothing itself: the flag waits for the next Present, which then sends the whole frame
// even if nothing in it changed.
EMSCRIPTEN_KEEPALIVE void dressup_web_repaint() {
    if (platform::WebFrameBackend* page = platform::WebFrameBackend::Current()) {
        page->RepaintWhole();
    }
}
}
