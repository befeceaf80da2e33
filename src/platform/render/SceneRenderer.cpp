#include "platform/render/SceneRenderer.h"

#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"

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

constexpr ServiceDumpSection kDumpSections[] = {
    {"drawing", ServiceDumpSection::Place::BeforeObjects, &DumpDrawing},
};

}  // namespace

const ServiceScripting kSceneRendererScripting = {{}, kDumpSections};

}  // namespace platform
