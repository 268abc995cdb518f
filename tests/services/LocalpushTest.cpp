/*
 * Pins the clock to chosen dates to check the countdown to the next UTC midnight, then walks
 * through the reminder calls to confirm that they leave no notification scheduled.
 */
#include "services/Localpush.h"

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/core/Clock.h"
#include "platform/services/Notifications.h"

namespace {

class LocalpushTest : public ::testing::Test {
protected:
    // Clock::SetFixed changes state outside the fixture, so the system clock is put back after
    // each test.
    void TearDown() override { Clock::UseSystem(); }
    Harness h;
    Localpush push;
};

}  // namespace

TEST_F(LocalpushTest, TimeLeftUntilTheNextUtcDay) {
    const struct {
        const char* what;
        DateTime now;
        long long seconds;
    } cases[] = {
        {"half a minute to midnight", {2024, 6, 10, 23, 59, 30}, 30},
        {"at midnight", {2024, 6, 10, 0, 0, 0}, 24 * 3600},
        {"last day of January", {2023, 1, 31, 18, 0, 0}, 6 * 3600},
        {"last day of a leap February", {2024, 2, 29, 23, 0, 0}, 3600},
        {"28 February, not a leap year", {2023, 2, 28, 23, 59, 59}, 1},
        {"31 December", {2023, 12, 31, 12, 30, 0}, 11 * 3600 + 30 * 60},
    };
    // At 12:30:00 on 31 December, 11 h 30 min remain, so 11 * 3600 + 30 * 60 = 41400 seconds. At
    // exactly midnight the answer is a full day, 86400, not 0.
    for (const auto& c : cases) {
        Clock::SetFixed(c.now);
        EXPECT_EQ(push.GetLeftTimeDay().count(), c.seconds) << c.what;
    }
}

TEST_F(LocalpushTest, ReminderTextsAndNoPosting) {
    EXPECT_EQ(push.title, "Break the brick with joy!");
    EXPECT_EQ(push.contents, "Play right now!");
    push.Init_Notification();
    push.SetNotification(push.title, push.contents, 60);
    push.OnApplicationFocus(false);
    push.OnApplicationFocus(true);
    push.OnApplicationQuit();
    EXPECT_TRUE(Notifications::Scheduled().empty());
}
