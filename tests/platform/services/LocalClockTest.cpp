/*
 * Checks the conversion between calendar times and text, and a clock that can be set by hand and
 * then runs on with the world's time. While no clock is attached to a world, NowOf falls back to
 * the system's local time.
 */
#include "platform/services/LocalClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/World.h"

namespace platform {
namespace {

TEST(LocalClock, TheCompactFormIsYearMonthDayHourMinuteSecondWithoutSeparators) {
    EXPECT_EQ(FormatCompactDateTime({2024, 3, 5, 7, 8, 9}), "20240305070809");
    EXPECT_EQ(FormatCompactDateTime({2024, 12, 31, 23, 59, 58}), "20241231235958");
    EXPECT_EQ(FormatIsoDateTime({2024, 3, 5, 7, 8, 9}), "2024-03-05T07:08:09");
}

TEST(LocalClock, ScriptsGiveExactlyAnIsoDateAndTimeOfADayThatExists) {
    struct Case {
        const char* text;
        std::optional<LocalDateTime> expected;
    };
    // The shape is fixed at 19 characters with leading zeros, and the day must exist in that month
    // and year: 29 February passes for 2024 but not for 2023. A sign in place of a digit and a
    // trailing zone letter are refused too.
    const Case cases[] = {
        {"2024-03-05T07:08:09", LocalDateTime{2024, 3, 5, 7, 8, 9}},
        {"2024-02-29T00:00:00", LocalDateTime{2024, 2, 29, 0, 0, 0}},  // a leap year
        {"2023-02-29T00:00:00", std::nullopt},
        {"2024-04-31T12:00:00", std::nullopt},
        {"2024-13-01T12:00:00", std::nullopt},
        {"2024-03-05T24:00:00", std::nullopt},
        {"2024-03-05T07:60:00", std::nullopt},
        {"2024-03-05 07:08:09", std::nullopt},
        {"2024-3-5T7:8:9", std::nullopt},
        {"2024-03-05T07:08:09Z", std::nullopt},
        {"+024-03-05T07:08:09", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIsoDateTime(c.text), c.expected) << c.text;
    }
}

TEST(LocalClock, ASetClockRunsOnWithRealTimeAcrossTheEndOfTheYear) {
    World world(std::make_unique<FixedTimeSource>(0.25));
    LocalClock clock(world.Time());
    world.Step();
    // Seconds are counted from this call. Each later step adds 0.25, so three steps give 0.75 and
    // the shown second stays at 59; the fourth completes a full second and carries through every
    // field into 2025.
    clock.Set({2024, 12, 31, 23, 59, 59});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 12, 31, 23, 59, 59}));
    world.Step();
    world.Step();
    world.Step();
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 12, 31, 23, 59, 59}));  // 0.75 s later
    world.Step();
    EXPECT_EQ(clock.Now(), (LocalDateTime{2025, 1, 1, 0, 0, 0}));
}

TEST(LocalClock, WithoutAClockAttachedTheSystemsLocalTimeIsUsed) {
    World world;
    const LocalDateTime before = LocalClock::SystemNow();
    const LocalDateTime now = LocalClock::NowOf(world);
    // The two readings may fall on either side of a second, so only the years are compared.
    // Formatting and parsing the result then checks that every field is in range.
    EXPECT_GE(now.year, before.year);
    EXPECT_TRUE(ParseIsoDateTime(FormatIsoDateTime(now)).has_value());

    LocalClock clock(world.Time());
    ServiceAttachment attach(world, clock);
    clock.Set({2024, 3, 5, 7, 8, 9});
    EXPECT_EQ(LocalClock::NowOf(world), (LocalDateTime{2024, 3, 5, 7, 8, 9}));
    clock.UseSystemClock();
    EXPECT_FALSE(clock.IsSet());
}

}  // namespace
}  // namespace platform
