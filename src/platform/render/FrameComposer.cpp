#include "platform/render/FrameComposer.h"

#include "platform/core/World.h"

namespace platform {

FrameComposer::FrameComposer(World& world, TextRasterizer* fonts, std::filesystem::path dataFolder,
                             FrameRenderer::Options options)
    : world_(world),
      renderer_(world, fonts, options),
      capture_(world.GetMainThreadQueue(), std::move(dataFolder)),
      labels_(world.Storage<GuiDrawList>()) {
    world_.SetService<SceneRenderer>(&renderer_);
    world_.SetService<ScreenCapture>(&capture_);
    world_.SetService<FrameComposer>(this);
}

FrameComposer::~FrameComposer() {
    if (world_.FindService<SceneRenderer>() == &renderer_) {
        world_.SetService<SceneRenderer>(nullptr);
    }
    if (world_.FindService<ScreenCapture>() == &capture_) {
        world_.SetService<ScreenCapture>(nullptr);
    }
    if (world_.FindService<FrameComposer>() == this) {
        world_.SetService<FrameComposer>(nullptr);
    }
}

void FrameComposer::DrawFrame() {
    labels_.Clear();
    renderer_.DrawScene(frame_);
}

const FrameBuffer& FrameComposer::FinishFrame() {
    renderer_.DrawGuiLabels(frame_, labels_);
    overlays_.Draw(frame_.Width(), frame_.Height(), [this](const OverlayDrawList& overlay) {
        renderer_.DrawOverlay(frame_, overlay);
    });
    capture_.TakeFrame(frame_);
    renderer_.EndFrame();
    return frame_;
}

}  // namespace platform
