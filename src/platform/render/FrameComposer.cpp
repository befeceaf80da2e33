#include "platform/render/FrameComposer.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

FrameComposer::FrameComposer(World& world, TextRasterizer* fonts, std::filesystem::path dataFolder,
                             FrameRenderer::Options options)
    : world_(world),
      renderer_(world, fonts, options),
      capture_(world.GetMainThreadQueue(), std::move(dataFolder)),
      labels_(world.Storage<GuiDrawList>()),
      rendererAttachment_(world, static_cast<SceneRenderer&>(renderer_)),
      captureAttachment_(world, capture_),
      composerAttachment_(world, *this) {
    // A screen's frame is megabytes the system hands over page by page as they are first
    // written: that happens on another thread while the first scene loads, not in the first
    // frame.
    const Screen& screen = world_.GetScreen();
    frameMemoryReady_ = std::async(std::launch::async, [this, width = std::max(0, screen.width),
                                                        height = std::max(0, screen.height)] {
        frame_.Resize(width, height);
    });
}

void FrameComposer::WaitForFrameMemory() const {
    if (frameMemoryReady_.valid()) {
        frameMemoryReady_.get();
    }
}

const FrameBuffer& FrameComposer::Frame() const {
    WaitForFrameMemory();
    return frame_;
}

FrameComposer::~FrameComposer() {
    WaitForFrameMemory();
}

void FrameComposer::DrawFrame() {
    labels_.Clear();
    renderer_.RecordScene();
}

const FrameBuffer& FrameComposer::FinishFrame() {
    renderer_.RecordGuiLabels(labels_);
    const Screen& screen = world_.GetScreen();
    overlays_.Draw(std::max(0, screen.width), std::max(0, screen.height),
                   [this](const OverlayDrawList& overlay) { renderer_.RecordOverlay(overlay); });
    // Only what changed since the last frame is drawn, all passes at once.
    WaitForFrameMemory();
    renderer_.DrawChanges(frame_);
    capture_.TakeFrame(frame_);
    renderer_.EndFrame();
    return frame_;
}

}  // namespace platform
