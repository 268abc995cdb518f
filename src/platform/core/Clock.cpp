/*
 * Converts between Unix seconds and calendar dates in integer arithmetic, and lets one shared
 * state freeze or shift the time that UtcNow reports. UtcNow picks a count of seconds by mode and
 * hands it to FromUnixSeconds, which splits it into days and second of day. ToUnixSeconds goes the
 * other way, and SetFixed uses it to store the frozen time as seconds.
 */
#include "platform/core/Clock.h"

#include "platform/core/Log.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <string>

namespace {

enum class Mode { System, Fixed, Offset };

struct ClockState {
    Mode mode = Mode::System;
    int64_t seconds = 0;  // the frozen time in Fixed mode, the shift in Offset mode
};

// Built on first use, so the clock also works when called from another file's static initialisers.
ClockState& State() {
    static ClockState state;
    return state;
}

constexpr int64_t kSecondsPerDay = 86400;

// Rounds towards minus infinity, where / truncates towards zero. Second -1 must fall in day -1: -1
// / 86400 is 0 with a remainder and unlike signs, so the result is -1, and FloorMod then gives
// 86399, which is 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a date whose month is 1..12 (day may be out of range).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May. The day is added unchecked, which is what lets day 32 carry over.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Splits days since 1970-01-01 into year, month and day.
void CivilFromDays(int64_t days, DateTime& out) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    out.year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    out.month = static_cast<int>(month);
    out.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
}

int64_t SystemUnixSeconds() {
    // Whole seconds, as the system keeps them: system_clock counts nanoseconds in 64 bits, which
    // run out in April 2262 and would wrap a later date round to 1677.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

// a + b, held at the ends of the range instead of wrapping round.
int64_t AddHeld(int64_t a, int64_t b) {
    constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    // Tests before adding, because signed overflow is undefined behaviour.
    if (b > 0 && a > kHighest - b) return kHighest;
    if (b < 0 && a < kLowest - b) return kLowest;
    return a + b;
}

std::string Describe(const DateTime& t) {
    // Must hold fields that are out of range too: six ints of up to 11 characters, five separators
    // and the terminator take 72.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

DateTime Clock::UtcNow() {
    const ClockState& state = State();
    switch (state.mode) {
        case Mode::Fixed: return FromUnixSeconds(state.seconds);
        case Mode::Offset: return FromUnixSeconds(AddHeld(SystemUnixSeconds(), state.seconds));
        case Mode::System: break;
    }
    return FromUnixSeconds(SystemUnixSeconds());
}

void Clock::SetFixed(const DateTime& time) {
    // ToUnixSeconds would silently carry a bad date over, turning 31 February 2023 into 3 March.
    if (!IsValid(time)) {
        Debug::LogWarning("Clock: refused to freeze at " + Describe(time) +
                          ", which is not a valid date and time; the clock is unchanged");
        return;
    }
    State() = ClockState{Mode::Fixed, ToUnixSeconds(time)};
}

void Clock::SetOffsetSeconds(int64_t seconds) { State() = ClockState{Mode::Offset, seconds}; }

void Clock::UseSystem() { State() = ClockState{}; }

int64_t Clock::ToUnixSeconds(const DateTime& time) {
    // Months are normalised first because DaysFromCivil needs 1..12: month 14 of 2023 becomes
    // February 2024, and month 0 becomes December of the year before.
    const int64_t monthIndex = static_cast<int64_t>(time.month) - 1;
    const int64_t year = time.year + FloorDiv(monthIndex, 12);
    const int64_t month = FloorMod(monthIndex, 12) + 1;
    const int64_t days = DaysFromCivil(year, month, time.day);
    return days * kSecondsPerDay + static_cast<int64_t>(time.hour) * 3600 + static_cast<int64_t>(time.minute) * 60 +
           time.second;
}

DateTime Clock::FromUnixSeconds(int64_t seconds) {
    // Beyond these the year no longer fits an int.
    static const int64_t kMin = ToUnixSeconds(DateTime{INT_MIN + 1, 1, 1, 0, 0, 0});
    static const int64_t kMax = ToUnixSeconds(DateTime{INT_MAX - 1, 12, 31, 23, 59, 59});
    // Seconds held at the int64 limits by AddHeld end up here as the first or last supported date.
    seconds = std::clamp(seconds, kMin, kMax);

    DateTime out;
    CivilFromDays(FloorDiv(seconds, kSecondsPerDay), out);
    const int64_t secondOfDay = FloorMod(seconds, kSecondsPerDay);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    return out;
}

bool Clock::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Clock::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which a bad month would index out of bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before the day, and second 60 is refused, so a leap second cannot be frozen.
bool Clock::IsValid(const DateTime& time) {
    return time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) &&
           time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
           time.second < 60;
}
