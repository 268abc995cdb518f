/*
 * Computes the seconds left until the next UTC midnight when the app loses focus, quits or the
 * component is destroyed, and discards the result. The notification calls have empty bodies.
 */
#include "services/Localpush.h"

#include "platform/core/Clock.h"

void Localpush::Init_Notification() {}

void Localpush::SetNotification(const std::string& /*title*/, const std::string& /*body*/, int /*second*/) {}

void Localpush::CancelAllNotification() {}

std::chrono::seconds Localpush::GetLeftTimeDay() const {
    const DateTime now = Clock::UtcNow();
    // Day + 1 carries over into the next month or year.
    const DateTime midnight{now.year, now.month, now.day + 1, 0, 0, 0};
    // At 23:59:50 on 31 January, midnight is written as day 32, which counts as 1 February, so the
    // result is 10. At exactly 00:00:00 the result is 86400, not 0.
    return std::chrono::seconds(Clock::ToUnixSeconds(midnight) - Clock::ToUnixSeconds(now));
}

void Localpush::OnApplicationFocus(bool focus) {
    if (focus) return;
    const double left = std::chrono::duration<double>(GetLeftTimeDay()).count();
    (void)left;
}

void Localpush::OnApplicationQuit() {
    const auto left = GetLeftTimeDay().count();
    (void)left;
}

void Localpush::OnDestroy() { OnApplicationQuit(); }
