// Writes what a player sees of the continue popup, the pause popup and a result with a new best
// and a level-up, as PNGs into the folder named by SALVO_RESULT_SHOTS (skipped when it is unset).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "field/PopupPause.h"
#include "harness/Harness.h"
#include "harness/ShotsTest.h"
#include "platform/core/Transform.h"
#include "screens/CtrResult.h"
#include "screens/PlayFlow.h"
#include "shell/PlayManager.h"

namespace {

class ResultScreenshots : public ShotsTest {
protected:
    ResultScreenshots() : ShotsTest("SALVO_RESULT_SHOTS", "") {}
};

TEST_F(ResultScreenshots, ContinueAndPausePopups) {
    Harness h;
    h.Prefs().SetInt("BestScore", 24680);
    h.LoadScene("3_Play");
    for (const float angle : {10.0f, -25.0f, 35.0f}) ASSERT_TRUE(PlayDriver::PlayTurn(h, angle));
    CtrUI::instance()->_PopupPause->Open();
    h.Run(0.5f);
    Shoot(h, "pause.png");
    CtrUI::instance()->_PopupPause->Close();
    h.Run(0.3f);

    ASSERT_TRUE(PlayFlow::LoseGame(h));
    h.Run(2.0f);
    Shoot(h, "continue.png");
}

TEST_F(ResultScreenshots, ResultWithANewBestAndALevelUp) {
    Harness h;
    h.Prefs().SetInt("BestScore", 8000);
    h.Prefs().SetInt("PlayerLevel", 1);
    PlayManager* manager = PlayManager::Instance();
    manager->score = 12345;
    manager->turn = 50;
    manager->countBreakeBrick = 120;
    manager->countLuckyBonus = 2;
    manager->countAllClear = 1;
    h.LoadScene("4_Result");
    ASSERT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
    h.Run(0.5f);
    Shoot(h, "result.png");
}

}  // namespace
