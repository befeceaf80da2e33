#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A thread of its own that runs callbacks at times of a clock which the main thread moves on:
// the way a simulated phone service calls back "later, from its own thread" and still lets a
// headless run repeat exactly.
//
// - Callbacks run on this thread, one at a time, by due time and then in the order they were
//   scheduled.
// - They run only while the main thread waits for them: inside AdvanceTo, which returns once
//   everything due by the new time has run (also what those callbacks scheduled for then), or
//   inside RunDueNow. So when the main thread goes on, what they wrote is in place, and which
//   frame sees it depends on the clock alone, never on how the threads were scheduled.
// - Destroying it stops the thread; callbacks that have not run are dropped, unrun.
class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `callback` here once the clock has reached `due`. Callable from any thread.
    void Schedule(double due, std::function<void()> callback);
    // Moves the clock on to `now` (never back) and waits until every callback due by then has
    // run. Called from a callback, it only moves the clock: the running pass picks them up.
    void AdvanceTo(double now);
    // Runs what is due at the present time, and waits for it: for a call that reports back
    // at once.
    void RunDueNow() { AdvanceTo(Now()); }
    double Now() const;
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

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the thread: a pass is asked for, or stop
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
