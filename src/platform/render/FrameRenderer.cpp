/*
 * Turns the world into draw lists and rasterizes them into frame buffers, by two routes.
 * DrawScene, DrawGuiLabels and DrawOverlay fill list_ and rasterize it at once over the whole
 * frame. RecordScene, RecordGuiLabels and RecordOverlay only collect commands, which DrawChanges
 * joins, compares with shownList_ and rasterizes where they differ. The routes meet in shown_, the
 * frame whose pixels match shownList_: code that draws into that frame outside DrawChanges has to
 * set it to null, or the next comparison would start from a picture that is no longer there.
 */
#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RowBands.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldPass.h"

namespace platform {

// interface_ is built from spans_ and text_, so both have to be declared before it in the class:
// members are initialised in the order of declaration, not in the order written here.
FrameRenderer::FrameRenderer(World& world, TextRasterizer* fonts, Options options)
    : world_(world),
      text_(fonts != nullptr ? std::make_unique<TextCache>(*fonts) : nullptr),
      copies_(options.scaledCopies),
      interface_(spans_, text_.get()),
      bands_(std::make_unique<RowBands>(options.threads)) {}

// Defined here because the header only forward-declares RowBands, and the unique_ptr needs the
// complete type to destroy it.
FrameRenderer::~FrameRenderer() = default;

// Emptying list_ at the end is part of the contract: callers append to it without clearing it
// first.
void FrameRenderer::Rasterize(FrameBuffer& target) {
    const PixelBounds whole{0, 0, target.Width(), target.Height()};
    RasterizeAreas(list_, target, {&whole, 1});
    list_.Clear();
}

void FrameRenderer::RasterizeAreas(const DrawList& list, FrameBuffer& target,
                                   std::span<const PixelBounds> areas) {
    // The copies are found (and made room for) here, before the bands start; the bands only
    // fill and read their own rows of them.
    copies_.Prepare(list, target.Width(), target.Height(), areas, quadCopies_);
    // Each area replays the list, cut to the band's rows. For an area with y0 = 100, the band 0 to
    // 30 draws rows 100 to 130. Areas may overlap, since FrameDamage gives partial areas only for
    // lists that begin by clearing the frame, so a pixel drawn twice starts afresh and ends the
    // same.
    for (const PixelBounds& area : areas) {
        bands_->Run(area.y1 - area.y0, [&](int rowBegin, int rowEnd) {
            platform::Rasterize(list, target,
                                PixelBounds{area.x0, area.y0 + rowBegin, area.x1, area.y0 + rowEnd},
                                quadCopies_);
        });
    }
}

void FrameRenderer::DrawCameraInto(Camera& camera, FrameBuffer& target) {
    sprites_ = SpriteRenderersInDrawOrder(world_);
    AddCameraView(list_, camera, target.Width(), target.Height(), sprites_, spans_);
    Rasterize(target);
}

void FrameRenderer::RenderCamera(Camera& camera) {
    RenderTexture* texture = camera.targetTexture.Get();
    if (texture == nullptr) {
        // Without a target texture the camera draws over the last screen frame; before there is
        // one, the call does nothing.
        if (lastScreen_ != nullptr) {
            DrawCameraInto(camera, *lastScreen_);
            if (shown_ == lastScreen_) {
                shown_ = nullptr;  // it no longer shows shownList_ alone
            }
        }
        return;
    }
    texture->Allocate();
    // The texture's pixels are drawn over in a scratch buffer and handed back, so that a camera
    // that does not clear keeps what the texture held.
    targetScratch_.AdoptBytes(texture->GetWidth(), texture->GetHeight(), texture->GetPixels());
    DrawCameraInto(camera, targetScratch_);
    // The size is read into locals first because call arguments are evaluated in no fixed order,
    // so TakeBytes could otherwise run before Width and Height.
    const int w = targetScratch_.Width();
    const int h = targetScratch_.Height();
    texture->SetPixels(w, h, targetScratch_.TakeBytes());
}

// Cameras with a target texture are drawn in the first loop, before anything is added to `list`.
// DrawScene passes list_ itself here, and RenderCamera fills and clears that same list_, so a
// later call would wipe the scene gathered so far.
void FrameRenderer::AddScene(DrawList& list, int width, int height) {
    std::vector<Camera*> onScreen;
    for (Camera* camera : world_.FindObjectsOfType<Camera>()) {
        // Read ahead of the other tests, so a request gets even a disabled camera drawn.
        const bool once = camera->ConsumeRenderOnceRequest();
        if (camera->targetTexture) {
            if (once) {
                RenderCamera(*camera);
            }
        } else if (once || camera->IsEnabled()) {
            onScreen.push_back(camera);
        }
    }
    // Stable, so that cameras of equal depth keep the order in which they were found.
    std::stable_sort(onScreen.begin(), onScreen.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const PixelBounds whole{0, 0, width, height};
    if (onScreen.empty()) {
        // With no camera the frame is cleared to opaque black. The list then still begins with a
        // full clear, which FrameDamage needs to compare frames.
        list.Add(ClearCommand{whole, Rgba8{0, 0, 0, 255}});
    } else {
        sprites_ = SpriteRenderersInDrawOrder(world_);
        for (Camera* camera : onScreen) {
            AddCameraView(list, *camera, width, height, sprites_, spans_);
        }
    }
    interface_.AddCanvases(list, world_, width, height);
}

void FrameRenderer::DrawScene(FrameBuffer& frame) {
    const Screen& screen = world_.GetScreen();
    frame.Resize(std::max(0, screen.width), std::max(0, screen.height));
    lastScreen_ = &frame;
    if (shown_ == &frame) {
        shown_ = nullptr;  // drawn outside DrawChanges: its next frame is drawn whole
    }
    AddScene(list_, frame.Width(), frame.Height());
    Rasterize(frame);
}

// Has to come before RecordGuiLabels and RecordOverlay, because it empties both lists and fixes
// the size they and DrawChanges use. A change of screen size after this call counts from the next
// recording.
void FrameRenderer::RecordScene() {
    const Screen& screen = world_.GetScreen();
    recordedWidth_ = std::max(0, screen.width);
    recordedHeight_ = std::max(0, screen.height);
    recorded_.Clear();
    recordedOnTop_.Clear();
    AddScene(recorded_, recordedWidth_, recordedHeight_);
}

void FrameRenderer::RecordGuiLabels(const GuiDrawList& labels) {
    interface_.AddGuiLabels(recordedOnTop_, labels, recordedWidth_, recordedHeight_);
}

void FrameRenderer::RecordOverlay(const OverlayDrawList& overlay) {
    AddOverlay(recordedOnTop_, overlay, recordedWidth_, recordedHeight_);
}

bool FrameRenderer::TexturesAsRecorded(const DrawList& list) const {
    for (const DrawCommand& command : list.Commands()) {
        if (const auto* quad = std::get_if<TexturedQuadCommand>(&command)) {
            const Texture* texture = quad->texture.Get();
            // The version catches changed pixels and the address catches moved storage. The
            // recorded pointer is only compared, not read through.
            if (texture == nullptr || texture->GetVersion() != quad->textureVersion ||
                texture->GetPixels().data() != quad->texels) {
                return false;
            }
        }
    }
    return true;
}

void FrameRenderer::DrawChanges(FrameBuffer& frame) {
    // A picture changed or went away between the render phase and now (code in OnGUI): the
    // scene is recorded again, so that no command points at pixels that are gone. Labels and
    // overlays read no pictures.
    if (!TexturesAsRecorded(recorded_)) {
        recorded_.Clear();
        AddScene(recorded_, recordedWidth_, recordedHeight_);
    }
    // Labels and overlays are appended last so that they cover the scene. They wait in their own
    // list until here, so recording the scene again above neither loses them nor puts them
    // underneath.
    for (const DrawCommand& command : recordedOnTop_.Commands()) {
        recorded_.Add(command);
    }
    recordedOnTop_.Clear();
    const int width = recordedWidth_;
    const int height = recordedHeight_;
    frame.Resize(width, height);
    lastScreen_ = &frame;
    // The old list counts only if this buffer still shows it at this size; otherwise Between gets
    // null and answers with the whole frame.
    const bool shownHere = shown_ == &frame && shownWidth_ == width && shownHeight_ == height;
    lastDamage_ = FrameDamage::Between(shownHere ? &shownList_ : nullptr, recorded_, width, height);
    const FrameDamage& damage = lastDamage_;
    if (damage.whole) {
        const PixelBounds whole{0, 0, width, height};
        RasterizeAreas(recorded_, frame, {&whole, 1});
    } else {
        RasterizeAreas(recorded_, frame, damage.areas);
    }
    stats_.lastFramePixels = damage.PixelCount(width, height);
    stats_.allFramesPixels += stats_.lastFramePixels;
    ++stats_.frames;
    stats_.unchangedFrames += damage.IsNothing() ? 1 : 0;
    // The list just drawn becomes the base for the next comparison without being copied. recorded_
    // is left empty, so each call needs a RecordScene before it.
    std::swap(shownList_, recorded_);
    recorded_.Clear();
    shown_ = &frame;
    shownWidth_ = width;
    shownHeight_ = height;
}

void FrameRenderer::DrawGuiLabels(FrameBuffer& frame, const GuiDrawList& labels) {
    // With no labels the frame is not touched, so shown_ stays valid and the next DrawChanges can
    // still draw areas only.
    if (labels.Labels().empty()) {
        return;
    }
    if (shown_ == &frame) {
        shown_ = nullptr;
    }
    interface_.AddGuiLabels(list_, labels, frame.Width(), frame.Height());
    Rasterize(frame);
}

void FrameRenderer::AddOverlay(DrawList& list, const OverlayDrawList& overlay, int width,
                               int height) {
    // Items keep their order, so later ones cover earlier ones. Box rectangles count y from the
    // top and need no flip.
    for (const OverlayDrawList::Item& item : overlay.Items()) {
        if (const auto* box = std::get_if<OverlayDrawList::Box>(&item)) {
            const Rect& r = box->rect;
            const PixelBounds bounds =
                PixelBounds::Covering(r.x, r.y, r.x + r.width, r.y + r.height)
                    .Intersect({0, 0, width, height});
            list.Add(SolidRectCommand{bounds, Rgba8::FromColor(box->colour)});
        } else {
            interface_.AddGuiLabel(list, std::get<GuiLabel>(item), width, height);
        }
    }
}

void FrameRenderer::DrawOverlay(FrameBuffer& frame, const OverlayDrawList& overlay) {
    if (shown_ == &frame) {
        shown_ = nullptr;
    }
    AddOverlay(list_, overlay, frame.Width(), frame.Height());
    Rasterize(frame);
}

void FrameRenderer::EndFrame() {
    spans_.EndFrame();
    copies_.EndFrame();
    if (text_) {
        text_->EndFrame();
    }
}

}  // namespace platform
