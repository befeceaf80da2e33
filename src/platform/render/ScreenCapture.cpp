#include "platform/render/ScreenCapture.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"

namespace platform {

ScreenCapture::ScreenCapture(MainThreadQueue& queue, std::filesystem::path dataFolder)
    : queue_(queue), dataFolder_(std::move(dataFolder)) {}

ScreenCapture::~ScreenCapture() {
    writer_.WaitIdle();
}

std::filesystem::path ScreenCapture::Resolve(std::string_view fileName) const {
    std::filesystem::path path(fileName);
    return path.is_absolute() ? path : dataFolder_ / path;
}

void ScreenCapture::Capture(std::string_view fileName, int sizeFactor, Callback onDone) {
    requests_.push_back({Resolve(fileName), std::max(1, sizeFactor), std::move(onDone)});
}

namespace {

// The writer thread's report, carried over to the main thread; a failure is logged there too.
PngWriterThread::Done ReportOnMainThread(MainThreadQueue& queue, ScreenCapture::Callback onDone) {
    return [&queue, onDone = std::move(onDone)](bool ok, const std::filesystem::path& path,
                                                const std::string& error) {
        // The posted task owns copies of the path and error, since it runs after the writer's call
        // has returned and its references may be gone.
        queue.Post([result = ScreenCapture::Result{ok, path, error}, onDone] {
            if (!result.ok) {
                Log::ErrorF("Cannot save the screen capture {}: {}", result.path.string(),
                            result.error);
            }
            if (onDone) {
                onDone(result);
            }
        });
    };
}

}  // namespace

void ScreenCapture::TakeFrame(const FrameBuffer& frame) {
    if (requests_.empty()) {
        return;
    }
    std::vector<Request> requests;
    // Emptying the list first means each request is served by one frame only.
    requests.swap(requests_);
    const int side = std::max(frame.Width(), frame.Height());
    // A 1920x1080 frame allows 16384 / 1920 = 8, so a requested factor of 10 becomes 8. An empty
    // frame, or one already over the limit, gets 1.
    const int largestFactor = side > 0 ? std::max(1, kLargestSide / side) : 1;
    for (Request& request : requests) {
        // The copy is all the frame pays; scaling and encoding happen on the writer thread.
        PixelImage image{frame.Width(), frame.Height(), frame.Bytes()};
        writer_.Write(std::move(request.path), std::move(image),
                      std::clamp(request.sizeFactor, 1, largestFactor),
                      ReportOnMainThread(queue_, std::move(request.onDone)));
    }
}

namespace {

// The writer's results reach the game in the next frame, whatever the disk's speed, so that a
// script that waits for a saved picture repeats frame for frame.
ServiceCommandOutcome RunWaitCaptures(World& world, const ScriptArguments&) {
    if (ScreenCapture* capture = world.OptionalService<ScreenCapture>()) {
        capture->WaitForFiles();
    }
    return {};
}

constexpr ServiceScriptCommand kCommands[] = {
    {"wait-captures", "wait-captures", 0, 0, nullptr, &RunWaitCaptures},
};

}  // namespace

const ServiceScripting kScreenCaptureScripting = {kCommands, {}};

}  // namespace platform
