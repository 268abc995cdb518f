// The pure rules under the service: ISO weeks and days as the boards name them, starts that are
// a parent's end halved, strict base64.

#include <gtest/gtest.h>

#include "Base64.h"
#include "Calendar.h"
#include "RunRules.h"

using server::Base64;
using server::Calendar;
using server::RunRules;

TEST(ServiceRules, WeeksAndDaysFollowIso8601InUtc) {
    struct Case {
        int64_t time;
        const char* day;
        const char* week;
    };
    const Case cases[] = {
        {1798761600, "2027-01-01", "2026-W53"},  // a Friday: the week of the year before
        {1799020799, "2027-01-03", "2026-W53"},  // Sunday 23:59:59
        {1799020800, "2027-01-04", "2027-W01"},  // Monday 00:00
        {1735516800, "2024-12-30", "2025-W01"},  // a Monday in December opens next year's week 1
        {1709164800, "2024-02-29", "2024-W09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Calendar::Day(c.time), c.day) << c.time;
        EXPECT_EQ(Calendar::Week(c.time), c.week) << c.time;
        EXPECT_EQ(Calendar::DayStart(c.day), c.time - c.time % 86400) << c.day;
    }
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-01", "20270101xx", "2027-01-0a"})
        EXPECT_FALSE(Calendar::DayStart(bad)) << bad;
    EXPECT_TRUE(RunRules::ValidBoard("week-2026-W53"));
    EXPECT_FALSE(RunRules::ValidBoard("week-2027-W53"));
    EXPECT_FALSE(RunRules::ValidBoard("week-2027-W00"));
    EXPECT_TRUE(RunRules::ValidBoard("day-2024-02-29"));
    EXPECT_FALSE(RunRules::ValidBoard("day-2023-02-29"));
    EXPECT_FALSE(RunRules::ValidBoard("All"));
}

TEST(ServiceRules, AStartIsItsParentsEndHalvedTogether) {
    struct Case {
        int startTurn, startScore, endTurn, endScore;
        bool halved;
    };
    const Case cases[] = {
        {120, 9000, 120, 9000, true},  // zero times
        {60, 4500, 120, 9000, true},  {30, 2250, 120, 9000, true},
        {15, 1125, 121, 9001, true},   // each halving rounds down, as the start panel's does
        {60, 2250, 120, 9000, false},  // halved a different number of times
        {61, 4500, 120, 9000, false}, {0, 0, 120, 9000, true},
        {1, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunRules::HalvedFrom(c.startTurn, c.startScore, c.endTurn, c.endScore), c.halved)
            << c.startTurn << "/" << c.startScore << " from " << c.endTurn << "/" << c.endScore;
}

TEST(ServiceRules, Base64IsStrict) {
    for (const char* bytes : {"", "a", "ab", "abc", "abcd", "\xff\x00\x10"}) {
        const std::string s(bytes);
        EXPECT_EQ(Base64::Decode(Base64::Encode(s)), s) << s;
    }
    for (const char* bad : {"YQ", "YQ=", "Y===", "YR==", "YW=j", "YW J", "YWJj\n"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}
