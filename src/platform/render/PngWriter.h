#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Pixels handed over for encoding, in PixelFormat::Rgba8TopDown (R, G, B, A bytes, rows from
// the top down).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// `image` made `factor` times wider and higher, each pixel repeated factor x factor times.
PixelImage ScaleUp(const PixelImage& image, int factor);

// Writes `image` as a PNG file: encoded into "<path>.tmp", then renamed over `path`, so a
// reader never sees half a file and a failure leaves no temporary file behind. Fast settings
// (zlib level 1, the "sub" filter on every row), because a capture must be on disk within a
// fraction of a second. Returns false and says why in `error` on failure.
bool WritePngFile(const std::filesystem::path& path, const PixelImage& image, std::string* error);

// Encodes PNG files on a worker thread, in request order, so that a capture never stalls the
// frame for the encode.
class PngWriterThread {
public:
    // Runs on the worker thread: post to the main thread from there.
    using Done =
        std::function<void(bool ok, const std::filesystem::path& path, const std::string& error)>;
    PngWriterThread();
    ~PngWriterThread();  // writes the queued files first
    PngWriterThread(const PngWriterThread&) = delete;
    PngWriterThread& operator=(const PngWriterThread&) = delete;

    // Queues `image`, scaled up by `sizeFactor` (1 or more) on the worker, for `path`.
    void Write(std::filesystem::path path, PixelImage image, int sizeFactor, Done done);
    // Blocks until every queued file is written and its `done` has returned.
    void WaitIdle();

private:
    struct Job {
        std::filesystem::path path;
        PixelImage image;
        int sizeFactor = 1;
        Done done;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: it starts after everything it uses exists
};

}  // namespace platform
