/*
 * Keeps reminders in one list held in memory and shared by the whole process, so they end with it.
 * Nothing here compares fireAtUtc with the clock: an entry stays until it is cancelled, even once
 * its time has passed.
 */
#include "platform/services/Notifications.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace {

struct NotificationState {
    std::vector<ScheduledNotification> scheduled;
    int nextId = 1;
};

NotificationState& State() {
    static NotificationState state;
    return state;
}

}  // namespace

int Notifications::Schedule(std::string_view title, std::string_view text, int64_t fireAtUtc) {
    if (title.empty() && text.empty()) {
        Debug::LogWarning("Notification refused: no title and no text");
        return 0;
    }
    NotificationState& s = State();
    // Ids count up from 1 and CancelAll does not restart them, so a stale id cannot hit a newer
    // reminder.
    const int id = s.nextId++;
    s.scheduled.push_back({id, std::string(title), std::string(text), fireAtUtc});
    Debug::Log("Notification scheduled at " + std::to_string(fireAtUtc) + ": " + std::string(title));
    return id;
}

void Notifications::Cancel(int id) {
    auto& list = State().scheduled;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const ScheduledNotification& n) { return n.id == id; }),
               list.end());
}

void Notifications::CancelAll() {
    if (!State().scheduled.empty()) Debug::Log("Notifications cancelled");
    State().scheduled.clear();
}

const std::vector<ScheduledNotification>& Notifications::Scheduled() { return State().scheduled; }
