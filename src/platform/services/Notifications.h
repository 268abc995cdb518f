#pragma once
// Local reminders through a provider that keeps the list and logs; a desktop shows nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    int64_t fireAtUtc = 0;  // seconds since 1970-01-01 UTC
};

class Notifications {
public:
    Notifications() = delete;

    // Schedules a reminder at a UTC time in seconds; returns its id (0 when refused).
    static int Schedule(std::string_view title, std::string_view text, int64_t fireAtUtc);
    // Cancels one reminder; an unknown id is ignored.
    static void Cancel(int id);
    static void CancelAll();
    // Reminders scheduled and not cancelled, in scheduling order.
    static const std::vector<ScheduledNotification>& Scheduled();
};
