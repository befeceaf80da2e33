#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The clocks as one frame sees them: read once at the start of the frame.
struct FrameTime {
    double gameTime = 0.0;       // seconds since start, scaled by timeScale
    double deltaTime = 0.0;      // game time between the previous frame and this one
    double realTime = 0.0;       // seconds since start, unscaled
    double realDeltaTime = 0.0;  // real time between the previous frame and this one
    double timeScale = 1.0;
    uint64_t frameCount = 0;  // frames begun so far; the first frame is 1
};

// Where real time comes from. The window uses the system clock; the headless runner and tests
// use a fixed frame duration so runs repeat exactly; tests may also drive time by hand.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Real seconds since the previous call (the first call returns the first frame's length).
    virtual double NextFrameDelta() = 0;
};

class FixedTimeSource : public TimeSource {
public:
    explicit FixedTimeSource(double frameDuration) : frameDuration_(frameDuration) {}
    double NextFrameDelta() override { return frameDuration_; }
    void SetFrameDuration(double d) { frameDuration_ = d; }

private:
    double frameDuration_;
};

class SystemTimeSource : public TimeSource {
public:
    double NextFrameDelta() override;

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Tests: each frame lasts what was set last, and a test may jump the clock between frames.
class ManualTimeSource : public TimeSource {
public:
    explicit ManualTimeSource(double frameDuration) : frameDuration_(frameDuration) {}
    void SetFrameDuration(double d) { frameDuration_ = d; }
    // The next frame is longer by `seconds`.
    void Advance(double seconds) { extra_ += seconds; }
    double NextFrameDelta() override {
        double d = frameDuration_ + extra_;
        extra_ = 0.0;
        return d;
    }

private:
    double frameDuration_;
    double extra_ = 0.0;
};

}  // namespace platform
