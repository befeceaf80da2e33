#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Time.h"

namespace platform {

class World;
struct ServiceScripting;

// A calendar date and a time of day on the device's local clock, to the second.
struct LocalDateTime {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to 31
    int32_t hour = 0;   // 0 to 23
    int32_t minute = 0;
    int32_t second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// "yyyyMMddHHmmss": four-digit year, then two digits each of month, day, hour (24-hour clock),
// minute and second, no separators ("20240305070809").
std::string FormatCompactDateTime(const LocalDateTime& time);
// "2024-03-05T07:08:09", as automation scripts write it; nothing for anything else (a date
// that does not exist, such as February 30th, included).
std::optional<LocalDateTime> ParseIsoDateTime(std::string_view text);
// "2024-03-05T07:08:09".
std::string FormatIsoDateTime(const LocalDateTime& time);

// The device's local date and time, a world service (ServiceAttachment(world, clock)). It reads the
// system's clock and time zone, unless a test or an automation script has set it
// (`clock 2024-03-05T07:08:09`): from then on it starts from the time set and runs on with the
// world's real time, so that a run with the same script names its files the same way.
class LocalClock {
public:
    // `frameTime` is the world's clock (World::Time()); it must outlive this.
    explicit LocalClock(const FrameTime& frameTime) : frameTime_(frameTime) {}

    LocalDateTime Now() const;
    // From now on the clock reads `time`, running on with real time.
    void Set(const LocalDateTime& time);
    // Back to the system's clock.
    void UseSystemClock() { setTo_.reset(); }
    bool IsSet() const { return setTo_.has_value(); }

    // The local time by the clock attached to `world`, else by the system's clock.
    static LocalDateTime NowOf(const World& world);
    static LocalDateTime SystemNow();

private:
    const FrameTime& frameTime_;
    std::optional<LocalDateTime> setTo_;
    double setAtRealTime_ = 0.0;
};

// The clock's script command: clock sets the date and time (docs/automation.md).
extern const ServiceScripting kLocalClockScripting;

}  // namespace platform
