#pragma once

#include <memory>
#include <string>

#include "../platform/content/ContentTestSupport.h"
#include "platform/base/Log.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "textures/CacheInTexture.h"
#include "textures/DynamicUnloader.h"

namespace game::textures_test {

inline std::unique_ptr<platform::TimeSource> MakeClock(platform::ManualTimeSource*& out) {
    auto clock = std::make_unique<platform::ManualTimeSource>(1.0 / 60.0);
    out = clock.get();
    return clock;
}

// A world on a temporary content folder, with a manual clock (1/60 s a frame), the resource
// store and the renderer attached, and the process-wide values as at program start.
struct TexturesRig {
    platform::LogCapture quiet;  // keeps the tests' lines off stderr
    platform::content_test::TempContent content;
    platform::ManualTimeSource* clock = nullptr;
    platform::World world{MakeClock(clock)};
    platform::ResourceStore store{world, content.Path() / "Resources"};
    platform::FrameRenderer renderer{world, nullptr, platform::FrameRenderer::Options{1}};

    TexturesRig() {
        world.SetService(&store);
        world.SetService<platform::SceneRenderer>(&renderer);
        DynamicUnloader::needUnload = false;
        CacheInTexture::cashed = nullptr;
    }
    ~TexturesRig() { DynamicUnloader::needUnload = false; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
};

}  // namespace game::textures_test
