// A daily run is recorded as one, with its day kept beside its record, and an interrupted daily
// run resumed from the start panel goes on as the daily run of that day.

#include <gtest/gtest.h>

#include <string>

#include "autoplay/AutoPlayer.h"
#include "field/CtrGame.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "harness/Harness.h"
#include "platform/core/SceneManager.h"
#include "screens/HomeFlow.h"
#include "screens/PanelStart.h"
#include "services/ADManager.h"
#include "shell/PlayManager.h"

namespace {

bool Aiming() {
    const RunRecorder* recorder = RunRecorder::instance();
    return recorder && recorder->Aiming() && !RunReplay::Current();
}

}  // namespace

TEST(DailyRun, AnInterruptedDailyRunResumesAsTheDailyRunOfItsDay) {
    Harness h;
    AutoPlayOptions options;
    options.seed = 12;
    AutoPlayer player(options);
    ADManager::Instance();
    PlayManager::Instance()->nextRunDay = "2027-01-01";
    h.LoadScene("3_PlayArcade");
    ASSERT_TRUE(h.RunUntil(
        [&] {
            player.Step();
            return CtrGame::instance() && CtrGame::instance()->turnCount == 4 && Aiming();
        },
        120.0f));
    const RunRecord::Read stored = RunRecord::Decode(h.Prefs().GetString("Run_Record"));
    ASSERT_TRUE(stored.record) << stored.refusal;
    EXPECT_EQ(stored.record->mode, RunRecord::Mode::Daily);
    EXPECT_EQ(h.Prefs().GetString("Run_Day"), "2027-01-01");

    // The process goes: the next start knows nothing of the day but what the profile kept.
    PlayManager::Instance()->runDay.clear();
    CtrHome* home = EnterHomeNamed(h, 0.6f);
    ASSERT_NE(home, nullptr);
    home->ClickPlay();
    h.Run(0.3f);
    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Resume"));
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "3_Play" && Aiming(); }, 60.0f));
    EXPECT_EQ(RunRecorder::instance()->Record().mode, RunRecord::Mode::Daily);
    EXPECT_EQ(PlayManager::Existing()->runDay, "2027-01-01") << "its result sends it as that day's run";
}
