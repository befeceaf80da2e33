#pragma once

#include <array>
#include <filesystem>
#include <future>
#include <string_view>

#include "platform/core/World.h"
#include "platform/render/FrameBuffer.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/GUI.h"

namespace platform {

class World;

// What the window and headless runs share: the frame of `world` composed from its passes, in
// this order, into a frame buffer of the screen's size.
//
//   world cameras and interface   DrawFrame     (the software renderer, one drawing)
//   immediate-mode labels         FinishFrame   (recorded by this frame's OnGUI)
//   platform overlays             FinishFrame   (ads, system dialogs: over everything)
//   captures                      FinishFrame   (what the player sees, overlays included)
//
// While it lives it is the world's SceneRenderer, ScreenCapture and FrameComposer; it must go
// before the world does.
class FrameComposer {
public:
    static constexpr std::array<std::string_view, 4> kPasses = {
        "world cameras and interface", "immediate-mode labels", "platform overlays", "captures"};

    FrameComposer(World& world, TextRasterizer* fonts, std::filesystem::path dataFolder,
                  FrameRenderer::Options options = {});
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // The frame's render step: the scene and the interface are recorded (the labels recorded
    // last frame are dropped, so that this frame's OnGUI records afresh).
    void DrawFrame();
    // After OnGUI: the labels and the overlays are recorded, what changed since the last frame
    // is drawn (nothing at all when nothing changed, see FrameRenderer::DrawChanges), then the
    // captures take the picture; returns the finished frame.
    const FrameBuffer& FinishFrame();
    // True when the last FinishFrame changed no pixel: the window may show what it showed.
    bool LastFrameUnchanged() const { return renderer_.LastFrameUnchanged(); }
    // The areas of the frame FinishFrame changed last.
    const FrameDamage& LastDamage() const { return renderer_.LastDamage(); }

    // Shows `overlay` over the game from the next finished frame on, while the registration
    // lives.
    [[nodiscard]] OverlayPass::Registration AddOverlay(Overlay& overlay) {
        return overlays_.Add(overlay);
    }
    size_t OverlayCount() const { return overlays_.Count(); }
    // What the platform's overlays wrote on the last finished frame (an ad's title, a dialog's
    // buttons), in drawing order.
    const std::vector<std::string>& OverlayTexts() const { return overlays_.ShownTexts(); }

    const FrameBuffer& Frame() const;
    FrameRenderer& Renderer() { return renderer_; }
    const FrameRenderer& Renderer() const { return renderer_; }
    ScreenCapture& Capture() { return capture_; }

private:
    World& world_;
    FrameRenderer renderer_;
    ScreenCapture capture_;
    GuiDrawList& labels_;  // in the world's storage
    OverlayPass overlays_;
    FrameBuffer frame_;
    // The frame's memory being made ready on another thread; frame_ is not touched here
    // before it is.
    void WaitForFrameMemory() const;
    mutable std::future<void> frameMemoryReady_;
    ServiceAttachment rendererAttachment_;
    ServiceAttachment captureAttachment_;
    ServiceAttachment composerAttachment_;
};

}  // namespace platform
