#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "harness/Harness.h"
#include "platform/core/Pcg32.h"
#include "platform/core/RandomDraws.h"
#include "platform/core/Transform.h"
#include "platform/system/Application.h"
#include "profile/Comfort.h"
#include "services/ADManager.h"
#include "shell/PlayManager.h"

namespace {

// What a game left behind: the state at each turn's opening, the result, and the stored profile.
struct Played {
    std::vector<std::string> turns;  // "turn score balls launcherX" at each opening
    int finalTurn = 0;
    int finalScore = 0;
    int maxBalls = 0;
    // Counts polls of the run condition, not game time. It stays 0 in a run that never leaves
    // speed 1.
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
        // SQLite usually hands back a handle even when opening fails, and that handle still has to
        // be closed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    // quote() turns each value into SQL literal text, so a NULL arrives as a readable word instead
    // of a null pointer, and the number 5 differs from the text '5'.
    if (sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs ORDER BY key", -1, &statement, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + " = " +
                           reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // an unfinalized one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Frames of 1/60 s, or of 1/120 to 1/30 s drawn from a stream of our own when jittered; cut to
// what the player's timed presses need, as AutoPlayer::Run cuts them.
class Frames {
public:
    explicit Frames(bool jitter) : jitter_(jitter) {}
    float Next(const AutoPlayer& player) {
        const float frame = jitter_ ? RandomDraws(stream_, true).Range(1.0f / 120.0f, 1.0f / 30.0f) : 1.0f / 60.0f;
        return std::min(frame, player.FrameCap());
    }

private:
    bool jitter_;
    Pcg32 stream_{2024, 5};
};

// One seeded game autoplayed at the given volley speed, every volley 100 balls or more.
Played PlaySeededGame(int speed, bool jitter = false) {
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
    Frames frames(jitter);
    auto step = [&] {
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
    };
    bool finished = step();
    for (double seconds = 0.0; !finished && seconds < 3000.0; finished = step()) {
        const float dt = frames.Next(player);
        h.Frame(dt);
        seconds += dt;
    }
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
    // Without this check the comparison below could pass with two games that both ran slowly.
    EXPECT_GT(x4.framesAtSpeed4, 60) << "the x4 game never ran a volley at x4";
    EXPECT_GE(x4.ballsAtSpeed4, 100);
    EXPECT_GE(x1.maxBalls, 100);
    EXPECT_GT(x1.finalTurn, 1);

    EXPECT_EQ(x4.turns, x1.turns);
    EXPECT_EQ(x4.finalTurn, x1.finalTurn);
    EXPECT_EQ(x4.finalScore, x1.finalScore);
    // A profile that could not be read is an empty list, and two empty lists would compare equal.
    ASSERT_FALSE(x1.profile.empty());
    EXPECT_EQ(x4.profile, x1.profile);
}

// Seeded games played to their natural end: each turn's opening state ("turn score balls
// launcherX"), then the stored profile; a failure instead when the run did not finish. With
// comfort, every comfort setting is on and the device can vibrate.
std::vector<std::string> PlayNaturalGames(uint32_t seed, int games, bool jitter, bool comfort = false) {
    Harness::Options harness;
    harness.seed = seed;
    Harness h(harness);
    if (comfort) {
        for (const ComfortSetting setting : Comfort::kAll) Comfort::Set(setting, true);
        Vibration::SimulateDevice(true);
    }
    AutoPlayOptions options;
    options.seed = seed;
    options.games = games;
    AutoPlayer player(options);
    ADManager::Instance();
    h.LoadScene("3_Play");
    std::vector<std::string> lines;
    int lastTurn = 0;
    Frames frames(jitter);
    for (double seconds = 0.0; !player.done() && seconds < 6000.0;) {
        player.Step();
        const CtrGame* game = CtrGame::instance();
        const Player* launcher = Player::instance();
        if (game && launcher && !game->IsLock() && game->turnCount != lastTurn) {
            lastTurn = game->turnCount;
            lines.push_back(std::to_string(game->turnCount) + " " + std::to_string(PlayManager::Existing()->score) +
                            " " + std::to_string(launcher->ballMaxCount) + " " +
                            std::to_string(launcher->nextPosition.x));
        }
        const float dt = frames.Next(player);
        h.Frame(dt);
        seconds += dt;
    }
    if (!player.done() || player.failed()) return {"failed: " + (player.failed() ? player.failure() : "unfinished")};
    // The record's bytes may differ: a game over lands on the first physics step after the turn
    // change, which follows the frames; the game it replays to does not.
    std::vector<std::string> profile = StoredProfile(h.dataDir() / "profile.db");
    std::erase_if(profile, [](const std::string& row) {
        return row.starts_with("Save_Record ") || row.starts_with("Run_Record ") || row.starts_with("Comfort");
    });
    lines.insert(lines.end(), profile.begin(), profile.end());
    return lines;
}

TEST(FrameRateDeterminism, SeededGamesAtJitteredFramesPlayOutLikeAtSteadyFrames) {
    // Every turn of three whole games: the rows' moves, the balls' pool order and a recall all
    // happen at other moments between frames of 1/120 to 1/30 s than at a steady 1/60 s.
    const std::vector<std::string> steady = PlayNaturalGames(4, 3, false);
    ASSERT_GT(steady.size(), 60u);
    EXPECT_EQ(PlayNaturalGames(4, 3, true), steady);
}

}  // namespace

namespace {

TEST(ComfortDeterminism, EveryComfortSettingOnPlaysTheSameSeededGames) {
    // The palette, the mirrored buttons the autoplayer presses, the still camera, shorter bursts,
    // larger labels, the aim help's casts every physics step and the buzzes change no game.
    const std::vector<std::string> plain = PlayNaturalGames(5, 2, false);
    ASSERT_GT(plain.size(), 30u);
    ASSERT_FALSE(plain.front().starts_with("failed")) << plain.front();
    EXPECT_EQ(PlayNaturalGames(5, 2, false, true), plain);
}

}  // namespace
