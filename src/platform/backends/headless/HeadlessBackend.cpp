/*
 * Ties a run without a window to a world: the constructor registers the services and the frame
 * platform, and the destructor withdraws what it finds still registered.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace platform {

HeadlessBackend::HeadlessBackend(World& world, Input& input, TextRasterizer* fonts,
                                 std::filesystem::path dataFolder, FrameRenderer::Options options)
    : world_(world),
      audio_(world.Time()),
      input_(input),
      composer_(world, fonts, std::move(dataFolder), options) {
    world_.SetService<Input>(&input);
    world_.SetService<AudioBackend>(&audio_);
    world_.SetFramePlatform(this);
}

void HeadlessBackend::BeginFrame() {
    input_.Poll();
}

HeadlessBackend::~HeadlessBackend() {
    // Another backend may have attached itself since, so only a registration that is still ours is
    // cleared.
    if (world_.GetFramePlatform() == this) {
        world_.SetFramePlatform(nullptr);
    }
    if (world_.FindService<AudioBackend>() == &audio_) {
        world_.SetService<AudioBackend>(nullptr);
    }
}

}  // namespace platform
