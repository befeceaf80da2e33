#include "platform/render/PixelDecodePool.h"

#include <algorithm>

namespace platform {
namespace {
// Decoding is mostly inflating compressed rows: a few threads are plenty for the pictures of
// one screen, and leave the other cores to the scene being loaded.
constexpr int kMostThreads = 4;
}  // namespace

PixelDecodePool::PixelDecodePool(int threads) {
    if (threads <= 0) {
        threads = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, kMostThreads);
    }
    for (int i = 0; i < threads; ++i) {
        workers_.emplace_back([this] { Work(); });
    }
}

PixelDecodePool::~PixelDecodePool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void PixelDecodePool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PixelDecodePool::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace platform
