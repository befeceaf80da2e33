#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/CallbackTiming.h"

namespace platform {

// A thread of its own that runs callbacks at given times: the way a simulated phone service
// calls back "later, from its own thread".
//
// - Callbacks run on this thread, one at a time, by due time and then in the order they were
//   scheduled.
// - Clocked (the default), they run only while the main thread waits for them: inside
//   AdvanceTo, which returns once everything due by the new time has run (also what those
//   callbacks scheduled for then), or inside RunDueNow. So when the main thread goes on, what
//   they wrote is in place, and which frame sees it depends on the clock alone, never on how
//   the threads were scheduled: a headless run repeats exactly.
// - Free-running, the clock is real time since the thread started; they run once it reaches
//   them, and AdvanceTo and RunDueNow neither move the clock nor wait.
// - Destroying it stops the thread; callbacks that have not run are dropped, unrun.
class CallbackThread {
public:
    explicit CallbackThread(CallbackTiming timing = CallbackTiming::Clocked);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `callback` here once the clock has reached `due`. Callable from any thread.
    void Schedule(double due, std::function<void()> callback);
    // Clocked: moves the clock on to `now` (never back) and waits until every callback due by
    // then has run. Called from a callback, it only moves the clock: the running pass picks
    // them up. Free-running: does nothing.
    void AdvanceTo(double now);
    // Clocked: runs what is due at the present time, and waits for it: for a call that reports
    // back at once. Free-running: does nothing (the thread runs it on its own, soon).
    void RunDueNow() { AdvanceTo(Now()); }
    double Now() const;
    CallbackTiming Timing() const { return timing_; }
    // Whether the caller is a callback of this thread.
    bool IsCallbackThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Item {
        double due = 0.0;
        uint64_t order = 0;
        std::function<void()> callback;
    };
    // std::push_heap keeps the largest on top; this makes it the earliest.
    static bool RunsLater(const Item& a, const Item& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
    bool HasDueItem() const;
    void Loop();
    void WaitForPass(std::unique_lock<std::mutex>& lock);
    void WaitUntilDue(std::unique_lock<std::mutex>& lock);
    // Free-running: the steady clock's seconds since the start.
    double RealNow() const;

    const CallbackTiming timing_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the thread: a pass is asked for, a new item, or stop
    std::condition_variable finished_;  // the main thread: the pass it asked for is done
    std::vector<Item> items_;           // a heap by RunsLater
    uint64_t nextOrder_ = 0;
    double clock_ = 0.0;
    uint64_t passesAsked_ = 0;
    uint64_t passesDone_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last, so that it starts after everything it uses
};

}  // namespace platform
