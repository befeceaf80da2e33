#pragma once

#include "platform/core/FramePlatform.h"
#include "platform/core/World.h"

namespace platform {

class Input;

// A frame that reads the player's input and draws nothing: for runs that step the game's
// logic only (tests, benchmarks, the content checker). While it lives it is the world's frame
// platform and `input` the world's Input service; it must go before the world does.
class InputFramePlatform : public FramePlatform {
public:
    InputFramePlatform(World& world, Input& input);
    InputFramePlatform(const InputFramePlatform&) = delete;
    InputFramePlatform& operator=(const InputFramePlatform&) = delete;

    void BeginFrame() override;
    void DrawFrame() override {}
    void FinishFrame() override {}

private:
    Input& input_;
    ServiceAttachment inputAttachment_;
    FramePlatformAttachment frameAttachment_;
};

}  // namespace platform
