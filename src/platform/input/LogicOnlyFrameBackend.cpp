/*
 * Polls the input at each frame's start, after the constructor has attached input and backend to
 * the world.
 */
#include "platform/input/LogicOnlyFrameBackend.h"

#include "platform/input/Input.h"

namespace platform {

LogicOnlyFrameBackend::LogicOnlyFrameBackend(World& world, Input& input)
    : input_(input), inputAttachment_(world, input), frameAttachment_(world, *this) {}

void LogicOnlyFrameBackend::BeginFrame() {
    input_.Poll();
}

}  // namespace platform
