#pragma once

#include "platform/core/FrameBackend.h"
#include "platform/core/World.h"

namespace platform {

class Input;

// A frame that reads the player's input and draws nothing: for runs that step the game's
// logic only (tests, benchmarks, the content checker). While it lives it is the world's frame
// platform and `input` the world's Input service; it must go before the world does.
class LogicOnlyFrameBackend : public FrameBackend {
public:
    LogicOnlyFrameBackend(World& world, Input& input);
    LogicOnlyFrameBackend(const LogicOnlyFrameBackend&) = delete;
    LogicOnlyFrameBackend& operator=(const LogicOnlyFrameBackend&) = delete;

    void BeginFrame() override;
    void DrawFrame() override {}
    void FinishFrame() override {}

private:
    Input& input_;
    ServiceAttachment inputAttachment_;
    FrameBackendAttachment frameAttachment_;
};

}  // namespace platform
