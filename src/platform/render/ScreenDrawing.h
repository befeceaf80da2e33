#pragma once

#include <filesystem>

#include "platform/render/FrameBuffer.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/GUI.h"

namespace platform {

class World;

// What the window and the headless runs share: each frame of `world` drawn into a frame
// buffer of the screen's size, the immediate-mode labels on top, then the screen captures
// asked for in that frame. While it lives it is the world's SceneRenderer and ScreenCapture and
// holds the immediate-mode GUI's draw list; it must go before the world does.
//
// In the frame loop:
//   hooks.render = [&] { drawing.DrawScene(); };
//   hooks.endOfFrame = [&] { window.Present(drawing.FinishFrame()); };
class ScreenDrawing {
public:
    ScreenDrawing(World& world, TextRasterizer* fonts, std::filesystem::path dataFolder,
                  FrameRenderer::Options options = {});
    ~ScreenDrawing();
    ScreenDrawing(const ScreenDrawing&) = delete;
    ScreenDrawing& operator=(const ScreenDrawing&) = delete;

    // The frame's render step: the scene and the interface are recorded (the labels recorded
    // last frame are dropped, so that this frame's OnGUI records afresh).
    void DrawScene();
    // After OnGUI: the labels are recorded, what changed since the last frame is drawn (nothing
    // at all when nothing changed, see FrameRenderer::DrawChanges), then the captures take the
    // picture; returns the finished frame.
    const FrameBuffer& FinishFrame();
    // True when the last FinishFrame changed no pixel: the window may show what it showed.
    bool LastFrameUnchanged() const { return renderer_.LastFrameUnchanged(); }

    const FrameBuffer& Frame() const { return frame_; }
    FrameRenderer& Renderer() { return renderer_; }
    const FrameRenderer& Renderer() const { return renderer_; }
    ScreenCapture& Capture() { return capture_; }

private:
    World& world_;
    FrameRenderer renderer_;
    ScreenCapture capture_;
    GuiDrawList labels_;
    FrameBuffer frame_;
};

}  // namespace platform
