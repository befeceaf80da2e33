/*
 * Attaches input, silent audio and itself to the world for a run without a display, and polls
 * input as each frame begins.
 */
#include "platform/backends/headless/HeadlessFrameBackend.h"

#include "platform/input/Input.h"

namespace platform {

// The attachments come last, so they are destroyed before audio_ and composer_.
HeadlessFrameBackend::HeadlessFrameBackend(World& world, Input& input, TextRasterizer* fonts,
                                           std::filesystem::path dataFolder,
                                           FrameRenderer::Options options)
    : audio_(world.Time()),
      input_(input),
      composer_(world, fonts, std::move(dataFolder), options),
      inputAttachment_(world, input),
      audioAttachment_(world, static_cast<AudioBackend&>(audio_)),
      frameAttachment_(world, *this) {}

void HeadlessFrameBackend::BeginFrame() {
    input_.Poll();
}

}  // namespace platform
