#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FrameBuffer.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/InterfacePass.h"
#include "platform/render/Overlay.h"
#include "platform/render/ScaledCopyCache.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TexelSpanCache.h"
#include "platform/render/TextCache.h"
#include "platform/ui/GUI.h"

namespace platform {

class Camera;
class RowBands;
class SpriteRenderer;
class World;

// The one drawing code of the game, for the window and for headless runs alike: a software
// renderer that draws a world into a frame buffer (PixelFormat::Rgba8TopDown).
//
// A frame is drawn in passes: the cameras that draw onto the screen, by increasing depth (each
// clears to its background colour unless it draws over what is there), with the sprites they
// see; the canvases' interface over them; and, after the frame's OnGUI calls, the
// immediate-mode labels on top. Pictures drawn upright at their own size or smaller are sampled
// nearest-neighbour (exact, and a load and a blend a pixel); magnified or turned ones bilinearly,
// weighting texels by their opacity so that edges get no dark fringe. Upright smooth pictures
// drawn the same way frame after frame are drawn from kept scaled copies (ScaledCopyCache),
// with the same bytes.
//
// Attached as the world's SceneRenderer, it also draws a camera into its target texture when
// the game asks (Camera::Render, or Camera::RenderOnce for the next frame). Cameras with a
// target texture draw only when asked.
class FrameRenderer : public SceneRenderer {
public:
    struct Options {
        Options() = default;
        explicit Options(int threads) : threads(threads) {}

        // Threads that draw bands of rows of a frame; 0 picks from the machine's cores.
        int threads = 0;
        // The scaled copies kept of smooth pictures drawn the same way frame after frame; a
        // budget of 0 keeps none.
        ScaledCopyCache::Limits scaledCopies;
    };
    // `fonts` may be null: texts are then left out.
    FrameRenderer(World& world, TextRasterizer* fonts, Options options);
    FrameRenderer(World& world, TextRasterizer* fonts) : FrameRenderer(world, fonts, Options{}) {}
    ~FrameRenderer() override;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Sizes `frame` to the world's screen and draws the cameras and the interface into it;
    // cameras that asked to draw once into their target texture draw there first.
    void DrawScene(FrameBuffer& frame);
    // The immediate-mode labels over what `frame` shows.
    void DrawGuiLabels(FrameBuffer& frame, const GuiDrawList& labels);
    // One overlay's picture over what `frame` shows.
    void DrawOverlay(FrameBuffer& frame, const OverlayDrawList& overlay);

    // The frame loop's drawing, which draws only what changed. The render phase records the
    // scene (cameras with a render-once request draw into their targets at once); after OnGUI
    // the labels and the overlays are recorded, and DrawChanges draws into `frame` what differs
    // from the frame it drew there last: nothing when nothing changed, else the changed areas
    // (FrameDamage), or everything (a new size, a camera that moved, a first frame). The picture is
    // always the one drawing the whole frame would give.
    void RecordScene();
    void RecordGuiLabels(const GuiDrawList& labels);
    void RecordOverlay(const OverlayDrawList& overlay);
    void DrawChanges(FrameBuffer& frame);
    // Makes the next DrawChanges draw the whole frame (a window whose picture was lost, a
    // benchmark of whole frames).
    void RedrawWholeNextFrame() { shown_ = nullptr; }
    // True when the last DrawChanges changed no pixel.
    bool LastFrameUnchanged() const { return stats_.lastFramePixels == 0; }
    // The areas the last DrawChanges drew (whole: the whole frame).
    const FrameDamage& LastDamage() const { return lastDamage_; }
    DrawStats GetDrawStats() const override { return stats_; }
    const ScaledCopyCache& ScaledCopies() const { return copies_; }
    // Releases what the frame's drawing kept that is no longer in use.
    void EndFrame();

    // Into the camera's target texture; a camera without one draws over the frame DrawScene
    // drew last.
    void RenderCamera(Camera& camera) override;

private:
    void DrawCameraInto(Camera& camera, FrameBuffer& target);
    void Rasterize(FrameBuffer& target);
    void RasterizeAreas(const DrawList& list, FrameBuffer& target,
                        std::span<const PixelBounds> areas);
    void AddScene(DrawList& list, int width, int height);
    void AddOverlay(DrawList& list, const OverlayDrawList& overlay, int width, int height);
    bool TexturesAsRecorded(const DrawList& list) const;

    World& world_;
    std::unique_ptr<TextCache> text_;
    TexelSpanCache spans_;
    ScaledCopyCache copies_;
    std::vector<ScaledCopy*> quadCopies_;  // per command of the list being drawn
    InterfacePass interface_;
    DrawList list_;
    std::vector<SpriteRenderer*> sprites_;
    FrameBuffer targetScratch_;
    FrameBuffer* lastScreen_ = nullptr;  // the frame DrawScene drew; its owner outlives this
    std::unique_ptr<RowBands> bands_;

    // The frame being recorded, and the one DrawChanges drew last into `shown_`.
    DrawList recorded_;
    int recordedWidth_ = 0;
    int recordedHeight_ = 0;
    DrawList recordedOnTop_;  // the labels and overlays, which read no pictures
    DrawList shownList_;
    const FrameBuffer* shown_ = nullptr;  // null: no frame holds a picture of shownList_
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    DrawStats stats_;
    FrameDamage lastDamage_;
};

}  // namespace platform
