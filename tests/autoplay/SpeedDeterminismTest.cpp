#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "harness/Harness.h"
#include "platform/core/Transform.h"
#include "services/ADManager.h"
#include "shell/PlayManager.h"

namespace {

// What a game left behind: the state at each turn's opening, the result, and the stored profile.
struct Played {
    std::vector<std::string> turns;  // "turn score balls launcherX" at each opening
    int finalTurn = 0;
    int finalScore = 0;
    int maxBalls = 0;
    long framesAtSpeed4 = 0;
    int ballsAtSpeed4 = 0;  // the largest volley seen running at x4
    std::vector<std::string> profile;
    std::string failure;
};

// Every stored key and value, in key order.
std::vector<std::string> StoredProfile(const std::filesystem::path& file) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs ORDER BY key", -1, &statement, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + " = " +
                           reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// One seeded game autoplayed at the given volley speed, every volley 100 balls or more.
Played PlaySeededGame(int speed) {
    Harness::Options harness;
    harness.seed = 21;
    Harness h(harness);
    AutoPlayOptions options;
    options.seed = 21;
    options.maxTurns = 10;  // gives up from turn 10, so the game ends a few turns later
    options.returnBallSeconds = 12.0f;
    options.speed = speed;
    AutoPlayer player(options);
    ADManager::Instance();
    h.LoadScene("3_Play");

    Played out;
    int lastTurn = 0;
    bool armed = false;
    const bool finished = h.RunUntil(
        [&] {
            player.Step();
            const CtrGame* game = CtrGame::instance();
            Player* launcher = Player::instance();
            if (game && launcher) {
                if (!armed && game->isStart) {
                    // The first volley already has 100 balls: a late game's volley from turn 1.
                    launcher->ballMaxCount = launcher->ballCount = 100;
                    armed = true;
                }
                if (launcher->volleySpeed == 4) {
                    ++out.framesAtSpeed4;
                    out.ballsAtSpeed4 = std::max(out.ballsAtSpeed4, launcher->ballMaxCount);
                }
                out.maxBalls = std::max(out.maxBalls, launcher->ballMaxCount);
                if (!game->IsLock() && game->turnCount != lastTurn) {
                    lastTurn = game->turnCount;
                    const PlayManager* manager = PlayManager::Existing();
                    out.turns.push_back(
                        std::to_string(game->turnCount) + " " + std::to_string(manager ? manager->score : -1) + " " +
                        std::to_string(launcher->ballMaxCount) + " " + std::to_string(launcher->nextPosition.x));
                }
            }
            return player.done();
        },
        3000.0f);
    if (!finished) out.failure = "the game did not finish";
    if (player.failed()) out.failure = player.failure();
    if (!player.games().empty()) {
        out.finalTurn = player.games().front().turn;
        out.finalScore = player.games().front().score;
    }
    out.profile = StoredProfile(h.dataDir() / "profile.db");
    return out;
}

TEST(SpeedDeterminism, ASeededGameAtX4EndsLikeAtX1OnTheSameTurnScoreAndProfile) {
    const Played x1 = PlaySeededGame(1);
    const Played x4 = PlaySeededGame(4);
    ASSERT_TRUE(x1.failure.empty()) << x1.failure;
    ASSERT_TRUE(x4.failure.empty()) << x4.failure;
    EXPECT_EQ(x1.framesAtSpeed4, 0);
    EXPECT_GT(x4.framesAtSpeed4, 60) << "the x4 game never ran a volley at x4";
    EXPECT_GE(x4.ballsAtSpeed4, 100);
    EXPECT_GE(x1.maxBalls, 100);
    EXPECT_GT(x1.finalTurn, 1);

    EXPECT_EQ(x4.turns, x1.turns);
    EXPECT_EQ(x4.finalTurn, x1.finalTurn);
    EXPECT_EQ(x4.finalScore, x1.finalScore);
    ASSERT_FALSE(x1.profile.empty());
    EXPECT_EQ(x4.profile, x1.profile);
}

}  // namespace
