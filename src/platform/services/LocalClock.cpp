/*
 * Gives the local date and time from the system's clock or, once a time has been set, from that
 * time plus the real seconds passed since. The sum is done on a count of seconds: ToCount makes
 * the count and FromCount turns it back into a date, so carries over midnight, month ends and leap
 * days need no code of their own. The script command's two functions both parse its text with
 * ParseIsoDateTime, one to refuse bad text and the other to set the clock.
 */
#include "platform/services/LocalClock.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/ServiceScripting.h"
#include "platform/core/World.h"

namespace platform {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Seconds since 1970-01-01 00:00:00 of the same wall-clock reading: a calendar count that
// knows nothing about time zones, so that adding seconds to a local time stays local.
int64_t ToCount(const LocalDateTime& t) {
    const sys_days date =
        year_month_day{std::chrono::year(t.year), std::chrono::month(unsigned(t.month)),
                       std::chrono::day(unsigned(t.day))};
    // The day count is widened before the multiplication, since a 32-bit product would overflow
    // for dates after January 2038. 1970-01-02 00:00:01 gives 1 * 86400 + 1 = 86401.
    return int64_t(date.time_since_epoch().count()) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

LocalDateTime FromCount(int64_t count) {
    // Rounds down for counts before 1970 too, where plain division would round towards zero. For
    // -1 this is -((1 + 86399) / 86400) = -1, which leaves a rest of 86399: 1969-12-31 23:59:59.
    // The rest therefore stays within 0 to 86399.
    int64_t dayNumber = count >= 0 ? count / 86400 : -((-count + 86399) / 86400);
    int64_t rest = count - dayNumber * 86400;
    const year_month_day date{sys_days{days(dayNumber)}};
    LocalDateTime t;
    t.year = int32_t(date.year());
    t.month = int32_t(unsigned(date.month()));
    t.day = int32_t(unsigned(date.day()));
    t.hour = int32_t(rest / 3600);
    t.minute = int32_t(rest / 60 % 60);
    t.second = int32_t(rest % 60);
    return t;
}

bool ReadDigits(std::string_view text, size_t at, size_t count, int32_t& value) {
    if (at + count > text.size()) {
        return false;
    }
    // from_chars accepts a minus sign for a signed value, so "-5" has to be refused here.
    // ParseIsoDateTime relies on this when it tests hour, minute and second against their upper
    // bounds alone.
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, value);
    return error == std::errc() && end == text.data() + at + count;
}

}  // namespace

// The widths are minimums, so the fields keep fixed places for years up to 9999.
std::string FormatCompactDateTime(const LocalDateTime& t) {
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

std::string FormatIsoDateTime(const LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

std::optional<LocalDateTime> ParseIsoDateTime(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss, exactly.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    LocalDateTime t;
    if (!ReadDigits(text, 0, 4, t.year) || !ReadDigits(text, 5, 2, t.month) ||
        !ReadDigits(text, 8, 2, t.day) || !ReadDigits(text, 11, 2, t.hour) ||
        !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year(t.year), std::chrono::month(unsigned(t.month)),
                              std::chrono::day(unsigned(t.day))};
    // ok() tests the day against its month and year: 2024-02-29 passes, 2023-02-29 does not.
    if (!date.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

LocalDateTime LocalClock::SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

LocalDateTime LocalClock::Now() const {
    if (!setTo_) {
        return SystemNow();
    }
    // Whole seconds count: set at real time 10.0 and read at 12.9, the clock is 2 seconds on.
    // Should the real time be below the one noted in Set, the clock stands at the set time instead
    // of running backwards.
    const double elapsed = std::max(0.0, frameTime_.realTime - setAtRealTime_);
    return FromCount(ToCount(*setTo_) + int64_t(std::floor(elapsed)));
}

void LocalClock::Set(const LocalDateTime& time) {
    setTo_ = time;
    setAtRealTime_ = frameTime_.realTime;
}

LocalDateTime LocalClock::NowOf(const World& world) {
    const LocalClock* clock = world.OptionalService<LocalClock>();
    return clock != nullptr ? clock->Now() : SystemNow();
}

namespace {

// clock yyyy-MM-ddTHH:mm:ss
std::string CheckClock(const ScriptArguments& arguments) {
    if (!ParseIsoDateTime(arguments[0])) {
        return fmt::format("\"{}\" is not a date and time such as 2024-03-05T07:08:09",
                           arguments[0]);
    }
    return {};
}

ServiceCommandOutcome RunClock(World& world, const ScriptArguments& arguments) {
    LocalClock* clock = world.OptionalService<LocalClock>();
    if (clock == nullptr) {
        return {"this run has no local clock to set"};
    }
    // The result is dereferenced untested, so the argument must be one that CheckClock accepts.
    clock->Set(*ParseIsoDateTime(arguments[0]));
    return {};
}

constexpr ServiceScriptCommand kCommands[] = {
    {"clock", "clock yyyy-MM-ddTHH:mm:ss", 1, 1, &CheckClock, &RunClock},
};

}  // namespace

const ServiceScripting kLocalClockScripting = {kCommands, {}};

}  // namespace platform
