#include "platform/render/SceneRenderer.h"

#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"
#include "platform/render/FrameComposer.h"

namespace platform {
namespace {

// How much the frames drew, when the run draws frames.
std::optional<nlohmann::ordered_json> DumpDrawing(const World& world) {
    const SceneRenderer* renderer = world.OptionalService<SceneRenderer>();
    if (renderer == nullptr) {
        return std::nullopt;
    }
    const DrawStats stats = renderer->GetDrawStats();
    return nlohmann::ordered_json{{"lastFramePixels", stats.lastFramePixels},
                                  {"allFramesPixels", stats.allFramesPixels},
                                  {"frames", stats.frames},
                                  {"unchangedFrames", stats.unchangedFrames}};
}

// What the platform's overlays (ads, system dialogs) wrote on the last frame: no object of the
// scene holds these texts.
std::optional<nlohmann::ordered_json> DumpOverlayTexts(const World& world) {
    const FrameComposer* composer = world.OptionalService<FrameComposer>();
    if (composer == nullptr) {
        return std::nullopt;
    }
    return nlohmann::ordered_json(composer->OverlayTexts());
}

constexpr ServiceDumpSection kDumpSections[] = {
    {"drawing", ServiceDumpSection::Place::BeforeObjects, &DumpDrawing},
    {"overlayTexts", ServiceDumpSection::Place::BeforeObjects, &DumpOverlayTexts},
};

}  // namespace

const ServiceScripting kSceneRendererScripting = {{}, kDumpSections};

}  // namespace platform
