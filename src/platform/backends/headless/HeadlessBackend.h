#pragma once

#include <filesystem>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/render/ScreenDrawing.h"

namespace platform {

class Input;
class TextRasterizer;
class World;

// A run without a display: every frame is drawn offscreen, by the same renderer as the window,
// into a frame buffer of the world's screen size; input comes from whatever source `input`
// reads (a script); sound goes nowhere but is recorded. Time steps are the world's own (the
// app gives headless worlds a fixed frame duration, so runs repeat exactly).
//
// While it lives it is attached to `world`: the input, the silent audio backend, the renderer
// and the screen capture as services, and its steps as the world's frame hooks. It must go
// before the world does.
class HeadlessBackend {
public:
    HeadlessBackend(World& world, Input& input, TextRasterizer* fonts,
                    std::filesystem::path dataFolder, FrameRenderer::Options options = {});
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    ScreenDrawing& Drawing() { return drawing_; }
    SilentAudioBackend& Audio() { return audio_; }
    // The frame last drawn (PixelFormat::Rgba8TopDown).
    const FrameBuffer& LastFrame() const { return drawing_.Frame(); }

private:
    World& world_;
    SilentAudioBackend audio_;
    ScreenDrawing drawing_;
};

}  // namespace platform
