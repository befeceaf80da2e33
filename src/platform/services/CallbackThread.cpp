#include "platform/services/CallbackThread.h"

#include <algorithm>

namespace platform {

namespace {
// Clocks are sums of frame durations: a callback due "1 s after 0.5 s" must not wait a frame
// because 60 frames of 1/60 s add up to a hair below 1.5.
constexpr double kClockTolerance = 1e-9;
}  // namespace

CallbackThread::CallbackThread(CallbackTiming timing)
    : timing_(timing), thread_([this] { Loop(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::Schedule(double due, std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(Item{due, nextOrder_++, std::move(callback)});
        std::push_heap(items_.begin(), items_.end(), RunsLater);
    }
    if (timing_ == CallbackTiming::FreeRunning) {
        wake_.notify_one();  // it may be due before what the thread waits for
    }
}

void CallbackThread::AdvanceTo(double now) {
    if (timing_ == CallbackTiming::FreeRunning) {
        return;
    }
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
    if (timing_ == CallbackTiming::FreeRunning) {
        return RealNow();  // touches nothing shared: no hand-over through the mutex
    }
    std::lock_guard lock(mutex_);
    return clock_;
}

double CallbackThread::RealNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool CallbackThread::HasDueItem() const {
    const double now = timing_ == CallbackTiming::FreeRunning ? RealNow() : clock_;
    return !items_.empty() && items_.front().due <= now + kClockTolerance;
}

void CallbackThread::WaitForPass(std::unique_lock<std::mutex>& lock) {
    wake_.wait(lock, [&] { return stop_ || passesAsked_ != passesDone_; });
}

void CallbackThread::WaitUntilDue(std::unique_lock<std::mutex>& lock) {
    while (!stop_ && !HasDueItem()) {
        if (items_.empty()) {
            wake_.wait(lock);
        } else {
            const auto due =
                start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(items_.front().due));
            wake_.wait_until(lock, due);
        }
    }
}

void CallbackThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (timing_ == CallbackTiming::FreeRunning) {
            WaitUntilDue(lock);
        } else {
            WaitForPass(lock);
        }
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
