/*
 * Publishes a renderer and a screen capture as services of one world and hands its label list to
 * the GUI. DrawScene empties that list before the GUI fills it again; FinishFrame then reads it,
 * so the two calls must enclose the GUI's recording.
 */
#include "platform/render/ScreenDrawing.h"

#include "platform/core/World.h"

namespace platform {

ScreenDrawing::ScreenDrawing(World& world, TextRasterizer* fonts, std::filesystem::path dataFolder,
                             FrameRenderer::Options options)
    : world_(world),
      renderer_(world, fonts, options),
      capture_(world.GetMainThreadQueue(), std::move(dataFolder)) {
    world_.SetService<SceneRenderer>(&renderer_);
    world_.SetService<ScreenCapture>(&capture_);
    GUI::SetDrawList(&labels_);
}

ScreenDrawing::~ScreenDrawing() {
    // A registration is withdrawn just when it still points here, so a successor's survives.
    if (world_.FindService<SceneRenderer>() == &renderer_) {
        world_.SetService<SceneRenderer>(nullptr);
    }
    if (world_.FindService<ScreenCapture>() == &capture_) {
        world_.SetService<ScreenCapture>(nullptr);
    }
    if (GUI::GetDrawList() == &labels_) {
        GUI::SetDrawList(nullptr);
    }
}

void ScreenDrawing::DrawScene() {
    labels_.Clear();
    renderer_.RecordScene();
}

const FrameBuffer& ScreenDrawing::FinishFrame() {
    renderer_.RecordGuiLabels(labels_);
    renderer_.DrawChanges(frame_);
    // Must follow DrawChanges, which brings frame_ up to date.
    capture_.TakeFrame(frame_);
    renderer_.EndFrame();
    return frame_;
}

}  // namespace platform
