#pragma once
// Days and ISO weeks in UTC, as the boards name them: "2027-01-02", "2027-W01".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Calendar {
public:
    // "YYYY-MM-DD" of a Unix time.
    static std::string Day(int64_t unixSeconds);
    // "YYYY-Www" (ISO 8601 week-numbering year and week) of a Unix time.
    static std::string Week(int64_t unixSeconds);
    // Unix time of the start (00:00 UTC) of a real day "YYYY-MM-DD", or none.
    static std::optional<int64_t> DayStart(std::string_view day);
    // True for a real ISO week "YYYY-Www" (01 to 52 or 53 as the year has).
    static bool ValidWeek(std::string_view week);
    // The seconds now (Unix, UTC).
    static int64_t Now();
};

}  // namespace server
