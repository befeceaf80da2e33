#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/assets/PixelDecodeQueue.h"
#include "platform/core/Asset.h"

namespace platform {

// A picture in memory: RGBA, 8 bits a channel, rows from the top down.
class Texture : public Asset {
public:
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Replaces the pixels; `rgba` holds width * height * 4 bytes, rows top-down.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba) {
        PLATFORM_CHECK(width >= 0 && height >= 0 && rgba.size() == size_t(width) * height * 4,
                       "texture pixels must be width * height RGBA values");
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
        decode_ = nullptr;
        ahead_.reset();
        ++version_;
    }
    // A picture whose pixels are made the first time they are read (a file decoded on first
    // draw, so that loading a scene keeps memory low): the size holds at once, `decode` runs at
    // the first GetPixels and must give width * height * 4 bytes (anything else leaves the
    // picture transparent). SetPixels before then drops `decode`.
    using PixelDecoder = std::function<std::vector<uint8_t>()>;
    void SetPixelsOnFirstUse(int width, int height, PixelDecoder decode) {
        PLATFORM_CHECK(width >= 0 && height >= 0, "a texture's size cannot be negative");
        width_ = width;
        height_ = height;
        pixels_.clear();
        pixels_.shrink_to_fit();
        decode_ = std::move(decode);
        ahead_.reset();
        ++version_;
    }
    // False while the pixels of SetPixelsOnFirstUse are still to be made.
    bool HasPixelsInMemory() const { return !decode_ && !ahead_; }
    // Starts making the pixels of SetPixelsOnFirstUse on `queue`'s threads, so that they are
    // ready (or nearly) when first drawn. GetPixels waits for a decode under way, and makes the
    // pixels itself if the queue has not started on them. Main thread only, like the rest.
    void DecodeAhead(PixelDecodeQueue& queue) {
        if (!decode_) {
            return;  // made already, or on their way
        }
        ahead_ = std::make_shared<AheadDecode>();
        ahead_->decode = std::move(decode_);
        decode_ = nullptr;
        queue.Submit([ahead = ahead_] { ahead->RunIfNotStarted(); });
    }
    // Decodes pending pixels first (see SetPixelsOnFirstUse).
    const std::vector<uint8_t>& GetPixels() const {
        if (decode_ || ahead_) {
            DecodeNow();
        }
        return pixels_;
    }
    // Grows on every change, so renderers can tell when to upload again.
    uint64_t GetVersion() const { return version_; }

    static void Reflect(ClassBuilder<Texture>& c) { c.Name("Texture").Base<Asset>(); }

private:
    // Reading pixels stays a const operation for callers; making them on first read is this
    // class's own business.
    // A decode handed to other threads. Its own lock guards it, since a worker and the main
    // thread may both reach for it.
    struct AheadDecode {
        std::mutex mutex;
        std::condition_variable finished;
        bool started = false;
        bool done = false;
        PixelDecoder decode;
        std::vector<uint8_t> pixels;

        void RunIfNotStarted() {
            PixelDecoder run;
            {
                std::lock_guard lock(mutex);
                if (started) {
                    return;
                }
                started = true;
                run = std::move(decode);
            }
            std::vector<uint8_t> made = run();
            {
                std::lock_guard lock(mutex);
                pixels = std::move(made);
                done = true;
            }
            finished.notify_all();
        }
        std::vector<uint8_t> Take() {
            RunIfNotStarted();
            std::unique_lock lock(mutex);
            finished.wait(lock, [this] { return done; });
            return std::move(pixels);
        }
    };

    void DecodeNow() const {
        if (ahead_) {
            pixels_ = ahead_->Take();
            ahead_.reset();
        } else {
            PixelDecoder decode = std::move(decode_);
            decode_ = nullptr;
            pixels_ = decode();
        }
        if (pixels_.size() != size_t(width_) * height_ * 4) {
            pixels_.assign(size_t(width_) * height_ * 4, 0);
        }
    }

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable PixelDecoder decode_;
    mutable std::shared_ptr<AheadDecode> ahead_;
    uint64_t version_ = 0;
};

}  // namespace platform
