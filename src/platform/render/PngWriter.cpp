/*
 * Turns RGBA pixels into PNG files, either directly in the caller's thread or through a queue
 * served by one worker. A queued job is taken off under the mutex, scaled up if asked, encoded
 * with the lock released, and reported through its callback. The queue and the two flags are
 * shared under that mutex: one condition variable wakes the worker, the other wakes those waiting
 * for it to become idle.
 */
#include "platform/render/PngWriter.h"

#include <spng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

}  // namespace

// Builds the first output row of each source row pixel by pixel, then copies that row for the rest
// of the block. With factor 3, a 2x1 picture becomes 6x3: source pixel 1 fills columns 3 to 5 of
// row 0, and rows 1 and 2 are copies of row 0. A factor of 1 or less returns a plain copy.
PixelImage ScaleUp(const PixelImage& image, int factor) {
    if (factor <= 1) {
        return image;
    }
    PixelImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    const size_t outStride = size_t(out.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* in = image.rgba.data() + size_t(y) * image.width * 4;
        uint8_t* row = out.rgba.data() + size_t(y) * factor * outStride;
        for (int x = 0; x < image.width; ++x) {
            for (int k = 0; k < factor; ++k) {
                std::memcpy(row + (size_t(x) * factor + k) * 4, in + size_t(x) * 4, 4);
            }
        }
        for (int k = 1; k < factor; ++k) {
            std::memcpy(row + k * outStride, row, outStride);
        }
    }
    return out;
}

bool WritePngFile(const std::filesystem::path& path, const PixelImage& image, std::string* error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Used once the temporary file exists. An error while removing it is ignored, so the caller
    // hears of the failure that came first.
    auto fail = [&](std::string message) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    // The encoder is given the buffer's size, so it has to match the header exactly: a 2x3 picture
    // needs 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        if (error != nullptr) {
            *error = "the picture has no pixels or the wrong number of them";
        }
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
        const int code = errno;
        if (error != nullptr) {
            *error = "cannot create " + temp.string() + ": " + std::strerror(code);
        }
        return false;  // nothing was created, so there is nothing to remove
    }
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        file.reset();
        return fail("cannot encode " + path.string() + ": out of memory");
    }
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(image.width);
    ihdr.height = uint32_t(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // The first call that fails leaves its code in rc, which skips the remaining steps and later
    // supplies the message.
    int rc = spng_set_png_file(ctx.get(), file.get());
    if (rc == 0) {
        rc = spng_set_ihdr(ctx.get(), &ihdr);
    }
    if (rc == 0) {
        rc = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    }
    if (rc == 0) {
        rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    }
    if (rc == 0) {
        rc = spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
    }
    // The context still refers to the file, so it is released before the file is closed on either
    // path below.
    ctx.reset();
    if (rc != 0) {
        file.reset();
        return fail("cannot encode " + path.string() + ": " + spng_strerror(rc));
    }
    const bool flushed = std::fflush(file.get()) == 0;
    // Saved at once because fclose may overwrite errno. Releasing the pointer hands the close to
    // this call, so the deleter doesn't close the file a second time. Buffered bytes may fail to
    // reach the disk only here, hence both results are checked before the rename.
    const int flushError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!flushed || !closed) {
        return fail("cannot write " + temp.string() + ": " +
                    std::strerror(flushed ? errno : flushError));
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        return fail("cannot rename " + temp.string() + " to " + path.string() + ": " +
                    ec.message());
    }
    return true;
}

PngWriterThread::PngWriterThread() : worker_([this] { Run(); }) {}

PngWriterThread::~PngWriterThread() {
    {
        // Set under the mutex so that the worker can't test its condition, miss the flag and then
        // sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void PngWriterThread::Write(std::filesystem::path path, PixelImage image, int sizeFactor,
                            Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(path), std::move(image), sizeFactor, std::move(done)});
    }
    wake_.notify_one();
}

// An empty queue isn't enough, since the last job may still be encoding. Calling this from a
// `done` callback would wait forever: busy_ stays set until the callback returns.
void PngWriterThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PngWriterThread::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;  // stopping, and everything queued is written
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so no waiter sees an empty queue while this job is
        // still unwritten.
        busy_ = true;
        lock.unlock();
        std::string error;
        bool ok;
        if (job.sizeFactor > 1) {
            ok = WritePngFile(job.path, ScaleUp(job.image, job.sizeFactor), &error);
        } else {
            ok = WritePngFile(job.path, job.image, &error);
        }
        job.image = {};  // the pixels go before the callback runs
        if (job.done) {
            job.done(ok, job.path, error);
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace platform
