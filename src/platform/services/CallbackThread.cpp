#include "platform/services/CallbackThread.h"

#include <algorithm>

namespace platform {

namespace {
// Clocks are sums of frame durations: a callback due "1 s after 0.5 s" must not wait a frame
// because 60 frames of 1/60 s add up to a hair below 1.5.
constexpr double kClockTolerance = 1e-9;
}  // namespace

CallbackThread::CallbackThread() : thread_([this] { Loop(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::Schedule(double due, std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    items_.push_back(Item{due, nextOrder_++, std::move(callback)});
    std::push_heap(items_.begin(), items_.end(), RunsLater);
}

void CallbackThread::AdvanceTo(double now) {
    std::unique_lock lock(mutex_);
    clock_ = std::max(clock_, now);
    // Nothing due: no need to wake the thread (most frames; a wake-up costs microseconds).
    if (IsCallbackThread() || !HasDueItem()) {
        return;
    }
    const uint64_t pass = ++passesAsked_;
    wake_.notify_one();
    finished_.wait(lock, [&] { return passesDone_ >= pass || stop_; });
}

double CallbackThread::Now() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

bool CallbackThread::HasDueItem() const {
    return !items_.empty() && items_.front().due <= clock_ + kClockTolerance;
}

void CallbackThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || passesAsked_ != passesDone_; });
        if (stop_) {
            break;
        }
        const uint64_t pass = passesAsked_;
        while (HasDueItem() && !stop_) {
            std::pop_heap(items_.begin(), items_.end(), RunsLater);
            std::function<void()> callback = std::move(items_.back().callback);
            items_.pop_back();
            // Unlocked: the callback may schedule more, or ask for the clock.
            lock.unlock();
            callback();
            callback = nullptr;
            lock.lock();
        }
        passesDone_ = pass;
        finished_.notify_all();
    }
    finished_.notify_all();
}

}  // namespace platform
