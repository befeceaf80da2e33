#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FrameBuffer.h"
#include "platform/render/PngWriter.h"

namespace platform {

struct ServiceScripting;

class MainThreadQueue;

// The platform's screen capture, a world service (the frame composer attaches it): the picture of
// the current frame, as drawn and before it is shown, saved as a PNG file.
//
// A request takes the frame in which it is made. Once that frame is drawn its pixels are copied
// (PixelFormat::Rgba8TopDown) and handed to a writer thread, which scales and encodes them, so
// the frame is not held up by the encode; the file appears complete or not at all.
class ScreenCapture {
public:
    struct Result {
        bool ok = false;
        std::filesystem::path path;  // where the file is (or was to be)
        std::string error;           // why it is not, when !ok
    };
    using Callback = std::function<void(const Result&)>;

    // `dataFolder` is the persistent data folder relative names are resolved against; results
    // are posted to `queue`, which must outlive this.
    ScreenCapture(MainThreadQueue& queue, std::filesystem::path dataFolder);
    ~ScreenCapture();  // finishes the files asked for first
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Saves this frame's picture to `fileName` (a relative name lands in the data folder),
    // `sizeFactor` times wider and higher than the screen (1 or less: the screen's size).
    // `onDone` runs on the main thread once the file is complete or has failed; a failure is
    // logged either way.
    void Capture(std::string_view fileName, int sizeFactor = 1, Callback onDone = {});
    // Where a capture of `fileName` is written.
    std::filesystem::path Resolve(std::string_view fileName) const;

    // For the frame loop, once a frame is drawn and before it is shown: hands the picture to
    // the requests made until now.
    void TakeFrame(const FrameBuffer& frame);
    // Blocks until every file handed over is written (their results are posted still).
    void WaitForFiles() { writer_.WaitIdle(); }

    // Pictures are kept within this many pixels a side; a larger factor is reduced to fit.
    static constexpr int kLargestSide = 16384;

private:
    struct Request {
        std::filesystem::path path;
        int sizeFactor = 1;
        Callback onDone;
    };

    MainThreadQueue& queue_;
    std::filesystem::path dataFolder_;
    std::vector<Request> requests_;
    PngWriterThread writer_;
};

// The capture's script command: wait-captures waits until every picture asked for is on disk
// (docs/automation.md).
extern const ServiceScripting kScreenCaptureScripting;

}  // namespace platform
