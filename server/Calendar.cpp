/*
 * Turns Unix seconds into UTC day and ISO week names, and checks such names when they come back
 * in. Parsing goes through Digits before Number, which does no checking of its own.
 */
#include "Calendar.h"

#include <chrono>
#include <cstdio>

namespace server {

namespace {

using namespace std::chrono;

// Floors rather than truncates, so a time before 1970 falls on the earlier day: -1 gives
// 1969-12-31.
sys_days DaysOf(int64_t unixSeconds) { return floor<days>(sys_seconds(seconds(unixSeconds))); }

// ISO year and week of a day: the week's Thursday decides the year.
std::pair<int, int> IsoWeek(sys_days d) {
    const weekday wd{d};
    const int iso = wd.iso_encoding();  // Monday 1 .. Sunday 7
    // 2027-01-02 is a Saturday, 6, so its Thursday is 2026-12-31. That is 364 days after January
    // 1, and 364 / 7 + 1 gives week 53 of 2026.
    const sys_days thursday = d + days(4 - iso);
    const year y = year_month_day(thursday).year();
    const sys_days jan1 = sys_days(y / January / 1);
    const int week = static_cast<int>((thursday - jan1).count() / 7) + 1;
    return {static_cast<int>(y), week};
}

bool Digits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

int Number(std::string_view s) {
    int n = 0;
    for (const char c : s) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::string Calendar::Day(int64_t unixSeconds) {
    const year_month_day ymd(DaysOf(unixSeconds));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string Calendar::Week(int64_t unixSeconds) {
    const auto [y, w] = IsoWeek(DaysOf(unixSeconds));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", y, w);
    return text;
}

std::optional<int64_t> Calendar::DayStart(std::string_view day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
    const std::string_view ys = day.substr(0, 4), ms = day.substr(5, 2), ds = day.substr(8, 2);
    if (!Digits(ys) || !Digits(ms) || !Digits(ds)) return std::nullopt;
    // The parameter hides the chrono type of the same name, hence the full std::chrono::day. ok()
    // then refuses dates such as 2027-02-30.
    const year_month_day ymd{year(Number(ys)), month(static_cast<unsigned>(Number(ms))),
                             std::chrono::day(static_cast<unsigned>(Number(ds)))};
    if (!ymd.ok()) return std::nullopt;
    return duration_cast<seconds>(sys_days(ymd).time_since_epoch()).count();
}

bool Calendar::ValidWeek(std::string_view week) {
    if (week.size() != 8 || week[4] != '-' || week[5] != 'W') return false;
    if (!Digits(week.substr(0, 4)) || !Digits(week.substr(6, 2))) return false;
    const int y = Number(week.substr(0, 4)), w = Number(week.substr(6, 2));
    // Dec 28 is always in the year's last ISO week.
    const int last = IsoWeek(sys_days(year(y) / December / 28)).second;
    return w >= 1 && w <= last;
}

int64_t Calendar::Now() { return duration_cast<seconds>(system_clock::now().time_since_epoch()).count(); }

}  // namespace server
