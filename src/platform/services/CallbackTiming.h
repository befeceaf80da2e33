#pragma once

namespace platform {

// When the callbacks of a CallbackThread run.
enum class CallbackTiming {
    // While the main thread waits for them, at times of a clock it moves on: runs repeat
    // exactly, and every write of a callback is handed over to the main thread.
    Clocked,
    // On their own, at times of the steady clock counted from the thread's start, whatever the
    // main thread does, as a real phone service calls back. The main thread never waits for
    // them, so nothing orders a callback's writes before what a frame does next, and
    // ThreadSanitizer reports an access they share without a lock or an atomic.
    FreeRunning,
};

}  // namespace platform
