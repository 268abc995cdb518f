/*
 * Plays two complete games through the real scenes and then checks what the profile has stored.
 * The first game is lost, continued after a video and lost again; the second starts from the
 * result screen and ends through the no-thanks button. OnResult copies each game's figures from
 * the app manager while the result is up, which has to happen before the next game starts and puts
 * the score back to zero. The copies are then added or compared to give the expected totals, best
 * values and coins.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "screens/CtrResult.h"
#include "screens/PlayFlow.h"
#include "shell/PlayManager.h"

namespace {

// What one finished game handed to its result.
struct Played {
    int score = 0;
    int turn = 0;
    int broken = 0;
    int lucky = 0;
    int allClear = 0;
    int combo = 0;
};

// Waits for the result scene and then for its offer before copying. The waits use EXPECT because a
// function that returns a value cannot use ASSERT; after a timeout it still copies whatever the
// manager holds.
Played OnResult(Harness& h) {
    EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 5.0f));
    EXPECT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
    const PlayManager* m = PlayManager::Instance();
    return {m->score, m->turn, m->countBreakeBrick, m->countLuckyBonus, m->countAllClear, m->countHighestCombo};
}

TEST(GameLoop, TwoGamesWithOneContinueEndHomeWithTheLifetimeTotals) {
    Harness h;
    h.LoadScene("3_Play");

    // Game 1: a few real volleys, then lose, continue after a video, lose again.
    for (const float angle : {8.0f, -20.0f, 30.0f}) ASSERT_TRUE(PlayDriver::PlayTurn(h, angle));
    ASSERT_GT(PlayManager::Instance()->score, 0);
    ASSERT_TRUE(PlayFlow::LoseGame(h));
    ASSERT_TRUE(PlayFlow::ContinueOffered());
    // Remembered to show that continuing resumes at the same turn, and that the game later ends on
    // a higher one.
    const int firstOver = CtrGame::instance()->turnCount;
    h.Run(0.3f);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 3.0f));
    EXPECT_EQ(CtrGame::instance()->turnCount, firstOver);
    ASSERT_TRUE(PlayFlow::LoseGame(h));
    const Played one = OnResult(h);
    EXPECT_GT(one.turn, firstOver);
    EXPECT_GE(one.broken, 1);  // the continue broke the four lowest rows

    // Game 2 from the result's play button, ended through no-thanks.
    ASSERT_TRUE(h.Tap("Canvas/Play"));
    // The scene's name alone is not enough: the aim must also be open before a volley can be
    // played.
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_Play") && PlayDriver::AimOpen(); }, 5.0f));
    EXPECT_EQ(CtrGame::instance()->turnCount, 1);
    EXPECT_EQ(PlayManager::Instance()->score, 0);
    for (const float angle : {-5.0f, 25.0f}) ASSERT_TRUE(PlayDriver::PlayTurn(h, angle));
    ASSERT_TRUE(PlayFlow::LoseGame(h));
    ASSERT_TRUE(PlayFlow::ContinueOffered());
    h.Run(1.8f);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/BtnNoThanks"));
    const Played two = OnResult(h);

    ASSERT_TRUE(h.Tap("Canvas/Home"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));

    // The first game was lost twice but counts once, so a continue does not add a play.
    EXPECT_EQ(h.Prefs().GetInt("CountPlay"), 2);
    EXPECT_EQ(h.Prefs().GetInt("CountBreakBricks"), one.broken + two.broken);
    EXPECT_EQ(h.Prefs().GetInt("CountLuckyBonus"), one.lucky + two.lucky);
    EXPECT_EQ(h.Prefs().GetInt("CountAllClear"), one.allClear + two.allClear);
    // The reward is worked out per game and then added. A game that broke no brick earns nothing,
    // whatever its turn or score.
    const auto coins = [](const Played& p) {
        return p.broken >= 1 ? CtrResult::CoinReward(p.turn, p.score, p.lucky, p.allClear) : 0;
    };
    EXPECT_EQ(h.Prefs().GetInt("Coin"), coins(one) + coins(two));
    // On equal scores the first game stays the best, so the best turn is taken from the game that
    // set the best score and not from the longer one.
    const Played& best = two.score > one.score ? two : one;
    EXPECT_EQ(h.Prefs().GetInt("BestScore"), best.score);
    EXPECT_EQ(h.Prefs().GetInt("BestTurn"), best.turn);
    // The saved game comes from the last game played, even when the first one scored higher.
    EXPECT_EQ(h.Prefs().GetInt("Save_Turn"), two.turn);
    EXPECT_EQ(h.Prefs().GetInt("Save_Score"), two.score);
    EXPECT_GE(h.Prefs().GetInt("PlayerLevel", 1), 2);
}

}  // namespace
