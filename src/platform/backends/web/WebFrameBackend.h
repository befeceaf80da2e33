#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/web/WebAudioBackend.h"
#include "platform/core/FrameBackend.h"
#include "platform/core/World.h"
#include "platform/input/InputSource.h"
#include "platform/render/FrameComposer.h"

namespace platform {

class Input;
class TextRasterizer;
class World;

// The game in a web page (the web build): frames go to the page's canvas, input comes from its
// pointer, touch and key events, sound from Web Audio. The page's script (web/page.js) lays the
// canvas out in a phone-shaped box and tells the game the screen's size and safe area; each of
// the browser's animation frames runs one frame of the game (none while the page is hidden).
//
// Only what a frame changed is copied to the canvas: the renderer's damaged areas, nothing at
// all for a frame that changed nothing.
//
// While it lives it is attached to the world (input, sound, the frame platform); it must go
// before the world does. There is one page per program: the page's events reach it through
// Current().
class WebFrameBackend : public FrameBackend, public InputSource {
public:
    struct Options {
        // The screen stays this size whatever the page's (scripted runs, which must give the
        // same pixels as a headless run); 0: the page's box decides.
        int fixedWidth = 0;
        int fixedHeight = 0;
        FrameRenderer::Options renderer = {};
    };

    // `extra` (a script) is read after the page's own events each frame; it may be null.
    WebFrameBackend(World& world, Input& input, InputSource* extra, TextRasterizer* fonts,
                    std::filesystem::path dataFolder, Options options);
    ~WebFrameBackend() override;
    WebFrameBackend(const WebFrameBackend&) = delete;
    WebFrameBackend& operator=(const WebFrameBackend&) = delete;

    static WebFrameBackend* Current();

    void BeginFrame() override;
    void DrawFrame() override { composer_.DrawFrame(); }
    void FinishFrame() override;
    void Poll(std::vector<InputEvent>& events) override;

    FrameComposer& Composer() { return composer_; }
    WebAudioBackend& Audio() { return *audio_; }

    // From the page's script. Positions are screen pixels, origin at the bottom-left corner.
    void Queue(const InputEvent& event) { pending_.push_back(event); }
    // The screen for the page's box, and its safe area (x, y, width, height, bottom-left origin).
    void Resize(int width, int height, float safeX, float safeY, float safeW, float safeH);
    // The canvas lost its picture (a new size): the next frame copies all of it.
    void RepaintWhole() { repaintWhole_ = true; }
    // Copies the last frame to the canvas whole, now.
    void PresentWhole() {
        repaintWhole_ = true;
        Present();
    }

private:
    void Present();

    World& world_;
    Input& input_;
    InputSource* extra_;
    std::unique_ptr<WebAudioBackend> audio_;
    FrameComposer composer_;
    Options options_;
    ServiceAttachment inputAttachment_;
    ServiceAttachment audioAttachment_;
    FrameBackendAttachment frameAttachment_;
    std::vector<InputEvent> pending_;
    bool resized_ = false;
    int width_ = 0;
    int height_ = 0;
    float safe_[4] = {0, 0, 0, 0};
    bool repaintWhole_ = true;
    std::vector<int32_t> rects_;
};

}  // namespace platform
