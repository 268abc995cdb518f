#include <gtest/gtest.h>

#include <climits>

#include "harness/Harness.h"
#include "profile/GameOutcome.h"
#include "screens/CtrResult.h"

namespace {

// T 20, S 1,000, one lucky bonus: 129 EXP and 27 coins.
GameOutcome Finished(int id) {
    GameOutcome outcome;
    outcome.id = id;
    outcome.counts = {1, 30, 0, 1, 4};
    outcome.score = 1000;
    outcome.turn = 20;
    outcome.rewarded = true;
    outcome.expGain = CtrResult::ExpReward(20, 1000, 1, 0);
    outcome.coinGain = CtrResult::CoinReward(20, 1000, 1, 0);
    return outcome;
}

// An outcome that waited lands on the profile as it is by then, and only once.
TEST(GameOutcome, AddsToWhatIsStoredWhenItLandsAndOnlyOnce) {
    Harness h;
    const auto prefs = h.Prefs();
    const GameOutcome outcome = Finished(GameOutcome::NextId(GameOutcome::LastStored()));
    // While it waited the player spent coins, levelled up and set a better best elsewhere.
    prefs.SetInt("Coin", 40);
    prefs.SetInt("PlayerLevel", 3);
    prefs.SetFloat("PlayerExp", 100.0f);
    prefs.SetInt("BestScore", 5000);
    prefs.SetInt("BestTurn", 70);
    prefs.SetInt("CountBreakBricks", 500);

    ASSERT_EQ(outcome.Store(), GameOutcome::Result::Stored);
    const auto check = [&] {
        EXPECT_EQ(prefs.GetInt("Coin"), 40 + 27);
        EXPECT_EQ(prefs.GetInt("PlayerLevel"), 3);
        EXPECT_FLOAT_EQ(prefs.GetFloat("PlayerExp"), 100.0f + 129.0f);
        EXPECT_EQ(prefs.GetInt("BestScore"), 5000);
        EXPECT_EQ(prefs.GetInt("BestTurn"), 70);
        EXPECT_EQ(prefs.GetInt("CountPlay"), 1);
        EXPECT_EQ(prefs.GetInt("CountBreakBricks"), 530);
        EXPECT_EQ(prefs.GetInt("CountLuckyBonus"), 1);
        EXPECT_EQ(prefs.GetInt("CountHighestCombo"), 4);
        EXPECT_EQ(prefs.GetInt("Save_Score"), 1000);
        EXPECT_EQ(prefs.GetInt("Save_Turn"), 20);
    };
    check();
    // A store whose commit was reported failed yet reached the disk is tried again: it adds nothing.
    EXPECT_EQ(outcome.Store(), GameOutcome::Result::AlreadyStored);
    check();
    h.Restart();
    EXPECT_EQ(outcome.Store(), GameOutcome::Result::AlreadyStored);
    check();

    // The next game has the next number and is a game of its own.
    const GameOutcome next = Finished(GameOutcome::NextId(GameOutcome::LastStored()));
    EXPECT_NE(next.id, outcome.id);
    ASSERT_EQ(next.Store(), GameOutcome::Result::Stored);
    EXPECT_EQ(prefs.GetInt("Coin"), 40 + 27 + 27);
    EXPECT_EQ(prefs.GetInt("CountPlay"), 2);
}

TEST(GameOutcome, NumbersStayPositiveAfterTheLargest) {
    const int cases[][2] = {{0, 1}, {1, 2}, {41, 42}, {INT_MAX - 1, INT_MAX}, {INT_MAX, 1}, {-7, 1}};
    for (const auto& c : cases) EXPECT_EQ(GameOutcome::NextId(c[0]), c[1]) << c[0];
}

}  // namespace
