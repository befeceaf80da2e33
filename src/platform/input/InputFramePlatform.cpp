/*
 * Installs itself as the world's frame platform and the given input as its service, polls that
 * input as each frame begins, and withdraws both on destruction.
 */
#include "platform/input/InputFramePlatform.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace platform {

InputFramePlatform::InputFramePlatform(World& world, Input& input) : world_(world), input_(input) {
    world_.SetService<Input>(&input_);
    world_.SetFramePlatform(this);
}

InputFramePlatform::~InputFramePlatform() {
    // Each slot is cleared only if it still holds what this object put there, so a replacement
    // installed meanwhile stays.
    if (world_.GetFramePlatform() == this) {
        world_.SetFramePlatform(nullptr);
    }
    if (world_.FindService<Input>() == &input_) {
        world_.SetService<Input>(nullptr);
    }
}

void InputFramePlatform::BeginFrame() {
    input_.Poll();
}

}  // namespace platform
