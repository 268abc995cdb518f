/*
 * Tests the conversion between calendar dates and Unix seconds, the check for valid dates, and the
 * switch between system, shifted and fixed time. Conversions are compared with tables of known
 * values and then walked day by day over eight centuries. The time source is state shared by the
 * whole process, so the fixture puts the system clock back after each test.
 */
#include "platform/core/Clock.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>

// Makes failure messages readable. Fields are not padded, so eight in the morning prints as 8:0:0.
static std::ostream& operator<<(std::ostream& os, const DateTime& t) {
    return os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':' << t.second;
}

namespace {

int64_t SystemSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Rounds down to whole seconds, also for times before 1970, where a plain cast would round
    // towards zero.
    return std::chrono::floor<std::chrono::seconds>(now).count();
}

class ClockTest : public ::testing::Test {
protected:
    // Without this a fixed time or an offset would carry over into the next test.
    void TearDown() override { Clock::UseSystem(); }
};

struct UnixCase {
    DateTime time;
    int64_t seconds;
};

// Reference values from an independent calendar implementation.
const UnixCase kUnixCases[] = {
    {{1970, 1, 1, 0, 0, 0}, 0},
    {{1969, 12, 31, 23, 59, 59}, -1},
    {{2000, 2, 29, 0, 0, 0}, 951782400},
    {{2024, 2, 29, 12, 0, 0}, 1709208000},
    {{2023, 12, 31, 23, 59, 59}, 1704067199},
    {{2038, 1, 19, 3, 14, 8}, 2147483648},
    {{1, 1, 1, 0, 0, 0}, -62135596800},
    {{1900, 3, 1, 0, 0, 0}, -2203891200},
    {{2100, 2, 28, 6, 30, 15}, 4107479415},
    {{9999, 12, 31, 23, 59, 59}, 253402300799},
};

TEST_F(ClockTest, ConvertsKnownDatesBothWays) {
    // Each row is checked in both directions. The row at -1 needs rounding down to the previous
    // day, and 2147483648 is one more than a signed 32-bit count can hold.
    for (const UnixCase& c : kUnixCases) {
        EXPECT_EQ(Clock::ToUnixSeconds(c.time), c.seconds) << c.time;
        EXPECT_EQ(Clock::FromUnixSeconds(c.seconds), c.time) << c.seconds;
    }
}

TEST_F(ClockTest, NextDayCrossesMonthAndYearEnds) {
    struct Case {
        DateTime day;
        DateTime next;
    };
    const Case cases[] = {
        {{2023, 12, 31, 23, 59, 59}, {2024, 1, 1, 23, 59, 59}},
        {{2024, 2, 28, 8, 0, 0}, {2024, 2, 29, 8, 0, 0}},  // leap year
        {{2024, 2, 29, 8, 0, 0}, {2024, 3, 1, 8, 0, 0}},
        {{2023, 2, 28, 8, 0, 0}, {2023, 3, 1, 8, 0, 0}},
        {{1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}},   // century, not leap
        {{2000, 2, 28, 0, 0, 0}, {2000, 2, 29, 0, 0, 0}},  // 400th year, leap
        {{2023, 4, 30, 12, 0, 0}, {2023, 5, 1, 12, 0, 0}},
        {{2023, 1, 31, 12, 0, 0}, {2023, 2, 1, 12, 0, 0}},
        {{1969, 12, 31, 0, 0, 0}, {1970, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Adding 86400 seconds moves one calendar day on and must leave the time of day as it was.
        EXPECT_EQ(Clock::FromUnixSeconds(Clock::ToUnixSeconds(c.day) + 86400), c.next) << c.day;
    }
}

TEST_F(ClockTest, EveryDayFrom1600To2400RoundTripsAndIsValid) {
    DateTime previous = Clock::FromUnixSeconds(Clock::ToUnixSeconds({1600, 1, 1, 0, 0, 0}));
    const int64_t end = Clock::ToUnixSeconds({2400, 12, 31, 0, 0, 0});
    // Steps one day at a time through leap and common centuries alike. Each date must be valid,
    // convert back to the same second, and either follow the previous day within its month or be
    // day 1 of another.
    for (int64_t s = Clock::ToUnixSeconds(previous) + 86400; s <= end; s += 86400) {
        const DateTime day = Clock::FromUnixSeconds(s);
        // Fatal checks stop at the first bad day; otherwise one error could repeat for nearly
        // 300,000 days.
        ASSERT_TRUE(Clock::IsValid(day)) << day;
        ASSERT_EQ(Clock::ToUnixSeconds(day), s) << day;
        const bool sameMonth = day.year == previous.year && day.month == previous.month;
        ASSERT_TRUE(sameMonth ? day.day == previous.day + 1 : day.day == 1) << day;
        previous = day;
    }
}

TEST_F(ClockTest, FieldsOutOfRangeCarryOver) {
    struct Case {
        DateTime loose;
        DateTime normal;
    };
    // Month 0 is December of the year before, and day 0 is the last day of the month before, so
    // 2024-3-0 becomes 29 February. Hour -1 goes back to 23:00 on the previous day.
    const Case cases[] = {
        {{2024, 1, 32, 0, 0, 0}, {2024, 2, 1, 0, 0, 0}},    {{2024, 13, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}},
        {{2024, 0, 1, 0, 0, 0}, {2023, 12, 1, 0, 0, 0}},    {{2024, 3, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}},
        {{2024, 1, 1, -1, 0, 0}, {2023, 12, 31, 23, 0, 0}}, {{2024, 1, 1, 0, 0, 3600}, {2024, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::FromUnixSeconds(Clock::ToUnixSeconds(c.loose)), c.normal) << c.loose;
    }
}

TEST_F(ClockTest, ExtremeSecondsClampToRepresentableYears) {
    EXPECT_TRUE(Clock::IsValid(Clock::FromUnixSeconds(INT64_MAX)));
    EXPECT_TRUE(Clock::IsValid(Clock::FromUnixSeconds(INT64_MIN)));
    // INT64_MAX seconds is about 292 billion years, beyond a 32-bit year, so the result has to be
    // clamped. The bounds ask only for a year past a billion, not for an exact limit.
    EXPECT_GT(Clock::FromUnixSeconds(INT64_MAX).year, 1000000000);
    EXPECT_LT(Clock::FromUnixSeconds(INT64_MIN).year, -1000000000);
}

TEST_F(ClockTest, ValidatesDates) {
    struct Case {
        DateTime time;
        bool valid;
    };
    const Case cases[] = {
        {{2024, 2, 29, 0, 0, 0}, true},  {{2023, 2, 29, 0, 0, 0}, false}, {{2100, 2, 29, 0, 0, 0}, false},
        {{2000, 2, 29, 0, 0, 0}, true},  {{2023, 4, 31, 0, 0, 0}, false}, {{2023, 12, 31, 23, 59, 59}, true},
        {{2023, 13, 1, 0, 0, 0}, false}, {{2023, 0, 1, 0, 0, 0}, false},  {{2023, 1, 0, 0, 0, 0}, false},
        {{2023, 1, 1, 24, 0, 0}, false}, {{2023, 1, 1, 0, 60, 0}, false}, {{2023, 1, 1, 0, 0, 60}, false},
        {{2023, 1, 1, 0, 0, -1}, false},
    };
    // IsValid is stricter than the conversion: day 0, month 13 or second -1 carry over in
    // ToUnixSeconds but are refused here, as are hour 24 and second 60.
    for (const Case& c : cases) EXPECT_EQ(Clock::IsValid(c.time), c.valid) << c.time;
}

TEST_F(ClockTest, FixedTimeHoldsUntilSystemIsRestored) {
    const DateTime fixed{2024, 2, 29, 23, 59, 59};
    Clock::SetFixed(fixed);
    EXPECT_EQ(Clock::UtcNow(), fixed);

    Clock::UseSystem();
    const int64_t now = Clock::ToUnixSeconds(Clock::UtcNow());
    // The clock is read twice at slightly different moments, so up to two seconds of difference
    // are allowed.
    EXPECT_LE(std::llabs(now - SystemSeconds()), 2);
}

TEST_F(ClockTest, OffsetShiftsTheSystemTime) {
    Clock::SetOffsetSeconds(86400);
    const int64_t shifted = Clock::ToUnixSeconds(Clock::UtcNow());
    EXPECT_LE(std::llabs(shifted - (SystemSeconds() + 86400)), 2);
}

TEST_F(ClockTest, RefusesToFreezeAtAnImpossibleDate) {
    const DateTime fixed{2024, 1, 1, 0, 0, 0};
    Clock::SetFixed(fixed);
    // Capture starts after the accepted call, so the single line expected below comes from the
    // refused one.
    Debug::StartCapture();
    Clock::SetFixed({2023, 2, 29, 0, 0, 0});
    // A refused date leaves the earlier fixed time in force, rather than falling back to the
    // system clock.
    EXPECT_EQ(Clock::UtcNow(), fixed);
    ASSERT_EQ(Debug::CapturedLines().size(), 1u);
    EXPECT_NE(Debug::CapturedLines()[0].find("2023-02-29 00:00:00"), std::string::npos);
}

}  // namespace
