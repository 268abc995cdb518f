// The record is part of the run: a game killed mid-turn keeps its record, in the profile and
// in its file, up to the last turn it finished.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "harness/Harness.h"
#include "platform/core/Log.h"
#include "services/ADManager.h"
#include "shell/PlayManager.h"
#include "support/TestDir.h"

namespace fs = std::filesystem;

namespace {

// Both the autoplayer and the engine take this seed, so the killed game and the whole one can be
// compared decision by decision.
constexpr uint32_t kSeed = 8;
constexpr int kKilledInTurn = 7;

AutoPlayOptions Play() {
    AutoPlayOptions options;
    options.seed = kSeed;
    // Twice the turn of the kill, so the whole game has turns beyond 7 to compare against.
    options.maxTurns = 14;
    return options;
}

// The caller owns the directory: Harness deletes only a directory it made itself, so the profile
// can still be read after the game is gone.
Harness::Options On(const fs::path& dir) {
    Harness::Options options;
    options.seed = kSeed;
    options.dataDir = dir;
    return options;
}

// The record stored in the profile of dir, read straight from its file.
std::string StoredRecord(const fs::path& dir) {
    // Stays empty when the database cannot be opened, the query fails or the row is absent.
    std::string bytes;
    sqlite3* db = nullptr;
    // Read-only mode does not create a missing database, so looking cannot change what the killed
    // game left behind.
    if (sqlite3_open_v2((dir / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Run_Record'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite gives a null pointer for a zero-length blob, and the bytes belong to the
            // statement, so they are copied before it is finalized.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            bytes.assign(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        // A statement still open would keep sqlite3_close from closing the database; finalizing a
        // null one does nothing.
        sqlite3_finalize(statement);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return bytes;
}

// Reads in binary so the comparison is byte for byte; a file that cannot be opened gives an empty
// string.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the play scene and lets the autoplayer play its game to the end.
bool PlayToTheEnd(Harness& h, AutoPlayer& player) {
    h.LoadScene("3_Play");
    // The predicate runs before each frame, so the player takes one step per frame; the result is
    // false if the game is not done within 600 s of game time.
    return h.RunUntil(
        [&] {
            player.Step();
            return player.done();
        },
        600.0f);
}

}  // namespace

TEST(RunRecorder, AGameKilledMidTurnKeepsItsRecordUpToTheLastTurnItFinished) {
    const fs::path dir = TestDir("salvo_record_kill_");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "run";

    // The game runs in a child because SIGKILL cannot be caught: no destructor or exit handler
    // gets to save anything, and only what was already written remains. The fork comes before this
    // test builds a Harness, so each process starts its own engine.
    const pid_t child = fork();
    if (child == 0) {
        // If the child hangs, SIGALRM ends it, and the signal check in the parent fails instead of
        // waitpid blocking for good.
        alarm(60);
        Debug::SetQuiet(true);
        RunRecorder::RecordTo(file, false);
        Harness h(On(dir));
        AutoPlayer player(Play());
        ADManager::Instance();
        h.LoadScene("3_Play");
        h.RunUntil(
            [&] {
                player.Step();
                const CtrGame* game = CtrGame::instance();
                const Player* launcher = Player::instance();
                // Killed with turn 7's volley in the air: turn 6 is the last one finished.
                if (game && launcher && game->turnCount == kKilledInTurn && launcher->IsVolleyFlying()) raise(SIGKILL);
                return player.done();
            },
            600.0f);
        // Reached only when the game ended or timed out without the kill. _exit keeps the child
        // from returning into the test runner, and a normal exit fails the WIFSIGNALED check.
        _exit(3);
    }
    // A failed fork returns -1, which waitpid would take to mean any child.
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game was not killed mid-turn";

    // The same game played to its end, for what its record holds by turn 6.
    RunRecorder::RecordTo({}, false);
    {
        // A subdirectory of its own keeps this second game from overwriting the killed game's
        // profile.
        Harness h(On(dir / "whole"));
        AutoPlayer player(Play());
        ADManager::Instance();
        ASSERT_TRUE(PlayToTheEnd(h, player));
    }
    ASSERT_TRUE(RunRecorder::LastFinished());
    const RunRecord whole = RunRecord::Decode(RunRecorder::LastFinished()->bytes).record.value_or(RunRecord{});
    ASSERT_TRUE(whole.Ended());
    // Without decisions after turn 7, the comparison could not show that the later ones were left
    // out.
    ASSERT_GT(whole.decisions.back().turn, kKilledInTurn);

    const std::string stored = StoredRecord(dir);
    EXPECT_EQ(FileBytes(file), stored) << "the record file holds what the profile holds";
    const RunRecord::Read read = RunRecord::Decode(stored);
    ASSERT_TRUE(read.record) << read.refusal;
    const RunRecord& kept = *read.record;
    EXPECT_FALSE(kept.Ended());
    EXPECT_EQ(kept.seed, whole.seed);
    EXPECT_EQ(kept.start, whole.start);
    // Turns up to 6 only: the shot of turn 7 was already in the air at the kill, yet it must not
    // be in the kept record.
    std::vector<RunDecision> finished;
    for (const RunDecision& d : whole.decisions)
        if (d.turn < kKilledInTurn) finished.push_back(d);
    EXPECT_EQ(kept.decisions, finished);
    // Calling back() on an empty vector is undefined, so this check has to stop the test first.
    ASSERT_FALSE(kept.decisions.empty());
    EXPECT_EQ(kept.decisions.back().turn, kKilledInTurn - 1);

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(RunRecorder, AFinishedGameKeepsItsRecordsIdentityAndTheGameResumedFromItNamesIt) {
    RunRecorder::RecordTo({}, false);
    Harness h;
    AutoPlayOptions options;
    options.seed = 3;
    options.maxTurns = 8;
    AutoPlayer player(options);
    ADManager::Instance();
    ASSERT_TRUE(PlayToTheEnd(h, player));
    ASSERT_TRUE(RunRecorder::LastFinished());
    // Taken from the encoded bytes and copied now, before the resumed game starts a record of its
    // own.
    const std::string identity = RunRecord::Hex(RunRecord::Identity(RunRecorder::LastFinished()->bytes));
    // Stored with the saved turn and score by the result, in the outcome's transaction.
    EXPECT_EQ(h.Prefs().GetString("Save_Record"), identity);
    EXPECT_EQ(h.Prefs().GetString("Run_Record"), RunRecorder::LastFinished()->bytes);

    // The result's replay button: the saved game resumed.
    PlayManager::Instance()->isSaveGameStart = true;
    // The same Harness goes on, so the resumed game finds the preferences the finished one stored.
    h.LoadScene("3_Play");
    // The recorder may not exist yet while the scene loads, hence the null check before asking
    // whether it is aiming.
    ASSERT_TRUE(h.RunUntil([] { return RunRecorder::instance() && RunRecorder::instance()->Aiming(); }, 10.0f));
    const RunRecord& resumed = RunRecorder::instance()->Record();
    ASSERT_TRUE(resumed.parent);
    EXPECT_EQ(RunRecord::Hex(*resumed.parent), identity);
    EXPECT_EQ(resumed.start.turn, h.Prefs().GetInt("Save_Turn"));
    const RunRecord::Read stored = RunRecord::Decode(h.Prefs().GetString("Run_Record"));
    ASSERT_TRUE(stored.record) << stored.refusal;
    EXPECT_EQ(stored.record->parent, resumed.parent) << "the resumed game's record replaced the finished one";
}
