#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace platform {

HeadlessBackend::HeadlessBackend(World& world, Input& input, TextRasterizer* fonts,
                                 std::filesystem::path dataFolder, FrameRenderer::Options options)
    : world_(world), audio_(world.Time()), drawing_(world, fonts, std::move(dataFolder), options) {
    world_.SetService<Input>(&input);
    world_.SetService<AudioBackend>(&audio_);
    world_.SetFrameHooks({
        .pollInput = [&input] { input.Poll(); },
        .render = [this] { drawing_.DrawScene(); },
        .endOfFrame = [this] { drawing_.FinishFrame(); },
    });
}

HeadlessBackend::~HeadlessBackend() {
    world_.SetFrameHooks({});
    if (world_.FindService<AudioBackend>() == &audio_) {
        world_.SetService<AudioBackend>(nullptr);
    }
}

}  // namespace platform
