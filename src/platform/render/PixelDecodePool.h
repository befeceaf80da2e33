#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/assets/PixelDecodeQueue.h"

namespace platform {

// A few threads that decode pictures ahead of their first draw. Jobs not started when the
// pool goes are dropped (their pictures are then decoded when first drawn); running ones are
// waited for.
class PixelDecodePool : public PixelDecodeQueue {
public:
    // `threads` 0 picks from the machine's cores.
    explicit PixelDecodePool(int threads = 0);
    ~PixelDecodePool() override;
    PixelDecodePool(const PixelDecodePool&) = delete;
    PixelDecodePool& operator=(const PixelDecodePool&) = delete;

    void Submit(std::function<void()> job) override;

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace platform
