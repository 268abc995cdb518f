#pragma once
// Wall-clock date and time in UTC. Tests can freeze it or shift it so day changes happen
// on demand.

#include <cstdint>

// A calendar date and time of day in the proleptic Gregorian calendar, UTC.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    Clock() = delete;

    // The current date and time in UTC, from the system or as injected.
    static DateTime UtcNow();

    // Freezes the clock at the given time; refuses (and logs) a date that does not exist.
    static void SetFixed(const DateTime& time);
    // Lets the clock run from the system time shifted by the given number of seconds.
    static void SetOffsetSeconds(int64_t seconds);
    // Returns to the plain system time.
    static void UseSystem();

    // Seconds since 1970-01-01 00:00:00 UTC; fields out of range carry over (day 32 of
    // January is 1 February, hour -1 is 23:00 the day before).
    static int64_t ToUnixSeconds(const DateTime& time);
    // The UTC date and time the given number of seconds after 1970-01-01 00:00:00.
    static DateTime FromUnixSeconds(int64_t seconds);

    // True in Gregorian leap years.
    static bool IsLeapYear(int year);
    // Number of days in the month (1..12) of the year; 0 for a month out of range.
    static int DaysInMonth(int year, int month);
    // True when every field is in range and the day exists in that month.
    static bool IsValid(const DateTime& time);
};
