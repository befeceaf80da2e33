#pragma once

#include <functional>

#include "platform/core/FrameBackend.h"
#include "platform/core/World.h"

namespace testsupport {

// A frame backend made of three callbacks, for tests that watch or replace the platform's
// half of a frame. Attached to the world while it lives.
class CallbackFrameBackend : public platform::FrameBackend {
public:
    struct Steps {
        std::function<void()> beginFrame = {};
        std::function<void()> drawFrame = {};
        std::function<void()> finishFrame = {};
    };
    CallbackFrameBackend(platform::World& world, Steps steps)
        : world_(world), steps_(std::move(steps)) {
        world_.SetFrameBackend(this);
    }
    ~CallbackFrameBackend() override {
        if (world_.GetFrameBackend() == this) {
            world_.SetFrameBackend(nullptr);
        }
    }
    CallbackFrameBackend(const CallbackFrameBackend&) = delete;
    CallbackFrameBackend& operator=(const CallbackFrameBackend&) = delete;

    void BeginFrame() override { Call(steps_.beginFrame); }
    void DrawFrame() override { Call(steps_.drawFrame); }
    void FinishFrame() override { Call(steps_.finishFrame); }

private:
    static void Call(const std::function<void()>& step) {
        if (step) {
            step();
        }
    }
    platform::World& world_;
    Steps steps_;
};

}  // namespace testsupport
