#include "platform/input/InputFramePlatform.h"

#include "platform/input/Input.h"

namespace platform {

InputFramePlatform::InputFramePlatform(World& world, Input& input)
    : input_(input), inputAttachment_(world, input), frameAttachment_(world, *this) {}

void InputFramePlatform::BeginFrame() {
    input_.Poll();
}

}  // namespace platform
