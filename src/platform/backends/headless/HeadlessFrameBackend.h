#pragma once

#include <filesystem>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/FrameBackend.h"
#include "platform/core/World.h"
#include "platform/render/FrameComposer.h"

namespace platform {

class Input;
class TextRasterizer;

// A run without a display: every frame is drawn offscreen, by the same renderer as the window,
// into a frame buffer of the world's screen size; input comes from whatever source `input`
// reads (a script); sound goes nowhere but is recorded. Time steps are the world's own (the
// app gives headless worlds a fixed frame duration, so runs repeat exactly).
//
// While it lives it is attached to `world`: the input, the silent audio backend, the renderer
// and the screen capture as services, and itself as the world's frame backend. It must go
// before the world does.
class HeadlessFrameBackend : public FrameBackend {
public:
    HeadlessFrameBackend(World& world, Input& input, TextRasterizer* fonts,
                         std::filesystem::path dataFolder, FrameRenderer::Options options = {});
    HeadlessFrameBackend(const HeadlessFrameBackend&) = delete;
    HeadlessFrameBackend& operator=(const HeadlessFrameBackend&) = delete;

    void BeginFrame() override;
    void DrawFrame() override { composer_.DrawFrame(); }
    void FinishFrame() override { composer_.FinishFrame(); }

    FrameComposer& Composer() { return composer_; }
    SilentAudioBackend& Audio() { return audio_; }
    // The frame last drawn (PixelFormat::Rgba8TopDown).
    const FrameBuffer& LastFrame() const { return composer_.Frame(); }

private:
    SilentAudioBackend audio_;
    Input& input_;
    FrameComposer composer_;
    ServiceAttachment inputAttachment_;
    ServiceAttachment audioAttachment_;
    FrameBackendAttachment frameAttachment_;
};

}  // namespace platform
