#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RowBands.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldPass.h"

namespace platform {

FrameRenderer::FrameRenderer(World& world, TextRasterizer* fonts, Options options)
    : world_(world),
      text_(fonts != nullptr ? std::make_unique<TextCache>(*fonts) : nullptr),
      interface_(spans_, text_.get()),
      bands_(std::make_unique<RowBands>(options.threads)) {}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Rasterize(FrameBuffer& target) {
    bands_->Run(target.Height(), [&](int rowBegin, int rowEnd) {
        platform::Rasterize(list_, target, rowBegin, rowEnd);
    });
    list_.Clear();
}

void FrameRenderer::DrawCameraInto(Camera& camera, FrameBuffer& target) {
    sprites_ = SpriteRenderersInDrawOrder(world_);
    AddCameraView(list_, camera, target.Width(), target.Height(), sprites_, spans_);
    Rasterize(target);
}

void FrameRenderer::RenderCamera(Camera& camera) {
    RenderTexture* texture = camera.targetTexture.Get();
    if (texture == nullptr) {
        if (lastScreen_ != nullptr) {
            DrawCameraInto(camera, *lastScreen_);
        }
        return;
    }
    texture->Allocate();
    // The texture's pixels are drawn over in a scratch buffer and handed back, so that a camera
    // that does not clear keeps what the texture held.
    targetScratch_.AdoptBytes(texture->GetWidth(), texture->GetHeight(), texture->GetPixels());
    DrawCameraInto(camera, targetScratch_);
    const int w = targetScratch_.Width();
    const int h = targetScratch_.Height();
    texture->SetPixels(w, h, targetScratch_.TakeBytes());
}

void FrameRenderer::DrawScene(FrameBuffer& frame) {
    const Screen& screen = world_.GetScreen();
    frame.Resize(std::max(0, screen.width), std::max(0, screen.height));
    lastScreen_ = &frame;

    std::vector<Camera*> onScreen;
    for (Camera* camera : world_.FindObjectsOfType<Camera>()) {
        const bool once = camera->ConsumeRenderOnceRequest();
        if (camera->targetTexture) {
            if (once) {
                RenderCamera(*camera);
            }
        } else if (once || camera->IsEnabled()) {
            onScreen.push_back(camera);
        }
    }
    std::stable_sort(onScreen.begin(), onScreen.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const PixelBounds whole{0, 0, frame.Width(), frame.Height()};
    if (onScreen.empty()) {
        list_.Add(ClearCommand{whole, Rgba8{0, 0, 0, 255}});
    } else {
        sprites_ = SpriteRenderersInDrawOrder(world_);
        for (Camera* camera : onScreen) {
            AddCameraView(list_, *camera, frame.Width(), frame.Height(), sprites_, spans_);
        }
    }
    interface_.AddCanvases(list_, world_, frame.Width(), frame.Height());
    Rasterize(frame);
}

void FrameRenderer::DrawGuiLabels(FrameBuffer& frame, const GuiDrawList& labels) {
    if (labels.Labels().empty()) {
        return;
    }
    interface_.AddGuiLabels(list_, labels, frame.Width(), frame.Height());
    Rasterize(frame);
}

void FrameRenderer::DrawOverlay(FrameBuffer& frame, const OverlayDrawList& overlay) {
    for (const OverlayDrawList::Item& item : overlay.Items()) {
        if (const auto* box = std::get_if<OverlayDrawList::Box>(&item)) {
            const Rect& r = box->rect;
            const PixelBounds bounds =
                PixelBounds::Covering(r.x, r.y, r.x + r.width, r.y + r.height)
                    .Intersect({0, 0, frame.Width(), frame.Height()});
            list_.Add(SolidRectCommand{bounds, Rgba8::FromColor(box->colour)});
        } else {
            interface_.AddGuiLabel(list_, std::get<GuiLabel>(item), frame.Width(), frame.Height());
        }
    }
    Rasterize(frame);
}

void FrameRenderer::EndFrame() {
    spans_.EndFrame();
    if (text_) {
        text_->EndFrame();
    }
}

}  // namespace platform
