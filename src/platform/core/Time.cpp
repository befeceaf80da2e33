/*
 * Measures real time as the gap between successive calls on the steady clock, which does not go
 * backwards.
 */
#include "platform/core/Time.h"

namespace platform {

double SystemTimeSource::NextFrameDelta() {
    auto now = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return d;
}

}  // namespace platform
