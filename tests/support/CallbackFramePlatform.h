#pragma once

#include <functional>

#include "platform/core/FramePlatform.h"
#include "platform/core/World.h"

namespace testsupport {

// A frame platform made of three callbacks, for tests that watch or replace the platform's
// half of a frame. Attached to the world while it lives.
class CallbackFramePlatform : public platform::FramePlatform {
public:
    struct Steps {
        std::function<void()> beginFrame = {};
        std::function<void()> drawFrame = {};
        std::function<void()> finishFrame = {};
    };
    CallbackFramePlatform(platform::World& world, Steps steps)
        : world_(world), steps_(std::move(steps)) {
        world_.SetFramePlatform(this);
    }
    ~CallbackFramePlatform() override {
        if (world_.GetFramePlatform() == this) {
            world_.SetFramePlatform(nullptr);
        }
    }
    CallbackFramePlatform(const CallbackFramePlatform&) = delete;
    CallbackFramePlatform& operator=(const CallbackFramePlatform&) = delete;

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
