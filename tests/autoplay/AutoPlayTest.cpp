/*
 * Runs the autoplayer through seeded games and then tests the invariant checks themselves. The
 * first two tests compare coins, turns and seeds with what the games report, and the coin rule
 * with worked rows. The fixture opens a play scene where its checks pass, so that a test can break
 * one thing at a time and see the matching check report it. Both fixture tests announce the
 * invariant error before they provoke it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Invariants.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "services/ADManager.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"
#include "support/ExpectedErrors.h"

namespace {

// Steps the autoplayer and the engine together until the run is over or maxSeconds pass.
bool RunAutoPlayer(Harness& h, AutoPlayer& player, float maxSeconds) {
    // The step sits inside the condition, so the player advances each time RunUntil evaluates it.
    return h.RunUntil(
        [&] {
            player.Step();
            return player.done();
        },
        maxSeconds);
}

TEST(AutoPlay, SeededGamesPassEveryCheckAndGrantTheCoinsTheResultsShow) {
    Harness::Options harness;
    harness.seed = 7;
    Harness h(harness);
    // Read before the scene loads, so the later comparison counts what the games add.
    const int coinsBefore = h.Prefs().GetInt("Coin");
    AutoPlayOptions options;
    options.games = 3;
    options.seed = 7;
    options.maxTurns = 6;  // gives up from turn 6, so each game ends within a few turns more
    AutoPlayer player(options);
    ADManager::Instance();
    h.LoadScene("3_Play");

    ASSERT_TRUE(RunAutoPlayer(h, player, 1200.0f)) << "the run did not finish";
    EXPECT_FALSE(player.failed()) << player.failure();
    // Fatal on a mismatch, because the first two games are read by index below.
    ASSERT_EQ(player.games().size(), 3u);
    long granted = 0;
    for (const GameRecord& game : player.games()) {
        SCOPED_TRACE(AutoPlayer::Line(game));
        EXPECT_GE(game.turn, 6);
        EXPECT_GE(game.balls, 1);
        EXPECT_GT(game.gameSeconds, 0.0);
        // Game g of a run seeded with 7 played on the seed derived from 7 and g.
        EXPECT_EQ(game.seed, AutoPlayer::GameSeed(7, game.index));
        granted += game.coins;
    }
    EXPECT_NE(player.games()[0].seed, player.games()[1].seed);
    // Without this, the comparison below would also hold if no game paid anything.
    EXPECT_GT(granted, 0);
    EXPECT_EQ(h.Prefs().GetInt("Coin"), coinsBefore + granted);
    // Every turn of every game was checked, the first turn of each game included.
    long turns = 0;
    // A game that ended on turn 6 counts 5 turns here, so three such games ask for at least 15
    // checks.
    for (const GameRecord& game : player.games()) turns += game.turn - 1;
    EXPECT_GE(player.turnsChecked(), turns);
    EXPECT_FALSE(h.Logged("Invariant failed"));
}

TEST(AutoPlay, ResultCoinsFollowTheResultScreensRule) {
    struct Case {
        int score, turn, lucky, allClear, broken, coins;
    };
    // The rows fit score / 500 plus the turn plus 5 for each lucky bonus and all clear. The third
    // would come to 10 + 20 = 30, but with nothing broken the result is 0.
    const Case cases[] = {
        {10000, 50, 2, 1, 30, 85},  // 20 + 50 + 10 + 5
        {345, 12, 0, 0, 9, 12},     // 12.69 truncates
        {5000, 20, 0, 0, 0, 0},     // nothing broken, nothing granted
        {0, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoPlayer::CoinsFor(c.score, c.turn, c.lucky, c.allClear, c.broken), c.coins)
            << "score " << c.score << " turn " << c.turn;
}

// A play scene at its first open turn, with every check passing.
class AutoPlayFault : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("3_Play");
        // The controller may not exist yet, so it is tested before its lock is read.
        ASSERT_TRUE(h.RunUntil([] { return CtrGame::instance() && !CtrGame::instance()->IsLock(); }, 10.0f));
        // A fatal failure in SetUp keeps the test body from running, so no fault is planted in a
        // scene that was already failing.
        ASSERT_TRUE(AllPass()) << checks.failure();
    }

    bool AllPass() {
        // Stops at the first check that fails, so failure() tells about that one.
        return checks.CheckTurnOpen() && checks.CheckPools() && checks.CheckCoinsNotNegative() &&
               checks.CheckCoins(h.Prefs().GetInt("Coin"));
    }

    // A pool with at least one ready copy.
    static Pool* PoolWithReadyCopy() {
        for (const PoolManager::Entry& entry : PoolManager::Pools)
            if (!entry.pool->inactive.empty()) return entry.pool;
        return nullptr;
    }

    static Harness::Options Seeded(uint32_t seed) {
        Harness::Options options;
        options.seed = seed;
        return options;
    }

    // Declared before checks, so it is built first and destroyed last.
    Harness h{Seeded(3)};
    Invariants checks;
};

TEST_F(AutoPlayFault, EachFaultFailsItsCheckWithAMessage) {
    ExpectLoggedError("Invariant failed");
    Player* player = Player::instance();
    Pool* pool = PoolWithReadyCopy();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(pool, nullptr);
    GameObject* ready = pool->inactive.front();
    GameObject* spawned = nullptr;

    // One entry breaks one thing with plant, expects check to fail with message in its text, and
    // puts the scene back with undo for the next entry.
    struct Fault {
        const char* name;
        std::function<void()> plant;
        std::function<bool()> check;
        const char* message;
        std::function<void()> undo;
    };
    // The lambdas capture by reference: one plant stores the spawned ball in a local that its undo
    // reads later, so these locals must outlive the list.
    const std::vector<Fault> faults = {
        {"a ball missing from the volley", [&] { --player->ballCount; }, [&] { return checks.CheckTurnOpen(); },
         "differs from ballMaxCount", [&] { ++player->ballCount; }},
        {"a ball still in flight", [&] { player->activeBall.push_back(nullptr); },
         [&] { return checks.CheckTurnOpen(); }, "still in flight", [&] { player->activeBall.pop_back(); }},
        {"a ball out of its pool",
         [&] {
             spawned = PoolManager::Spawn(player->selectBall, {0.0f, -10.0f, 0.0f});
         },
         [&] { return checks.CheckTurnOpen(); }, "out of their pool", [&] { PoolManager::Despawn(spawned); }},
        {"a copy listed twice", [&] { pool->inactive.push_back(ready); }, [&] { return checks.CheckPools(); },
         "listed twice", [&] { pool->inactive.pop_back(); }},
        {"a ready copy shown", [&] { ready->SetActive(true); }, [&] { return checks.CheckPools(); }, "is shown",
         [&] { ready->SetActive(false); }},
        {"a ready copy moved out of its pool", [&] { ready->transform()->SetParent(nullptr); },
         [&] { return checks.CheckPools(); }, "is not under its pool",
         [&] { ready->transform()->SetParent(pool->transform()); }},
        {"a copy in neither list", [&] { pool->inactive.erase(pool->inactive.begin()); },
         [&] { return checks.CheckPools(); }, "in neither of its lists",
         [&] { pool->inactive.insert(pool->inactive.begin(), ready); }},
        {"a negative coin total", [&] { h.Prefs().SetInt("Coin", -5); }, [&] { return checks.CheckCoinsNotNegative(); },
         "negative", [&] { h.Prefs().SetInt("Coin", 0); }},
        {"coins that no game granted", [&] { h.Prefs().SetInt("Coin", 7); }, [&] { return checks.CheckCoins(0); },
         "granted a total of 0", [&] { h.Prefs().SetInt("Coin", 0); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.plant();
        EXPECT_FALSE(fault.check());
        // A failed check alone is not enough; the text ties it to the planted fault.
        EXPECT_NE(checks.failure().find(fault.message), std::string::npos) << checks.failure();
        EXPECT_TRUE(h.Logged("Invariant failed: " + checks.failure()));
        fault.undo();
        // An undo that left something behind shows up here and not as a false hit in the next
        // entry.
        EXPECT_TRUE(AllPass()) << "after undoing: " << checks.failure();
    }

    // A destroyed copy left in a list cannot be undone; it goes last.
    Destroy(ready);
    EXPECT_FALSE(checks.CheckPools());
    EXPECT_NE(checks.failure().find("destroyed copy"), std::string::npos) << checks.failure();
    // Destroying the copy did not take it off the pool's list, so the stale pointer is removed by
    // hand.
    pool->inactive.erase(pool->inactive.begin());
}

TEST_F(AutoPlayFault, ObjectsThatOutliveTheirGameFailTheNextGamesStart) {
    ExpectLoggedError("Invariant failed");
    EXPECT_TRUE(checks.CheckGameStart());  // the first game sets the baseline
    EXPECT_GT(checks.baseline(), 0u);
    // With no objects added, a second start still passes against the same baseline.
    EXPECT_TRUE(checks.CheckGameStart());
    // The bound is inclusive, so this makes one object more than the slack: 11 if the slack were
    // 10.
    for (size_t i = 0; i <= Invariants::kObjectSlack; ++i) ActiveScene()->CreateObject("Leaked");
    EXPECT_FALSE(checks.CheckGameStart());
    EXPECT_NE(checks.failure().find("live objects grew"), std::string::npos) << checks.failure();
}

}  // namespace
