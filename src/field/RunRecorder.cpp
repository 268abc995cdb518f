/*
 * Builds up a RunRecord while a game is played and puts it into the profile and, if asked, a file.
 * Each decision goes through Add, which takes the start if that is still due, stamps the turn and
 * appends; End closes the record and hands the result to a current replay or keeps it as the
 * session's last finished run. The run number and path come from a Session that outlives the
 * scene, while the step counts and flags belong to the component. RunStarted takes the start
 * before it stores, so the first stored bytes already hold it.
 */
#include "field/RunRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "field/ButtonRocket.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "field/RunReplay.h"
#include "field/RunState.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/GameData.h"
#include "services/SceneInstance.h"
#include "shell/PlayManager.h"

namespace {

// What --record asked for, and the runs of this session so far.
struct Session {
    std::filesystem::path file;
    bool numbered = false;
    int runs = 0;
    std::optional<RunRecorder::Finished> last;
};

Session& TheSession() {
    static Session session;
    return session;
}

}  // namespace

RunRecorder* RunRecorder::instance() { return SceneInstance(_instance); }

void RunRecorder::OnDestroy() { ForgetSceneInstance(_instance, this); }

// Starts the numbering again: the next recorder to wake is run 1, and the last finished run is
// dropped.
void RunRecorder::RecordTo(std::filesystem::path file, bool numbered) {
    Session& session = TheSession();
    session.file = std::move(file);
    session.numbered = numbered;
    session.runs = 0;
    session.last.reset();
}

// With the path runs/a, run 1 goes to runs/a-1 when numbered and to runs/a when not; run 2 goes to
// runs/a-2 either way.
std::filesystem::path RunRecorder::FileFor(int index) {
    const Session& session = TheSession();
    if (session.file.empty()) return {};
    if (!session.numbered && index <= 1) return session.file;
    return session.file.string() + "-" + std::to_string(index);
}

const std::optional<RunRecorder::Finished>& RunRecorder::LastFinished() { return TheSession().last; }

void RunRecorder::Awake() {
    _instance = this;
    // Counted before the replay check, so a replayed run uses up a number too.
    index_ = ++TheSession().runs;
    if (PlayManager* manager = PlayManager::Instance()) manager->runRecord.clear();
    const RunReplay* replay = RunReplay::Current();
    if (!replay) return;
    replay_ = true;
    const RunRecord& source = replay->Record();
    // TakeStart leaves a replay's mode and parent alone, so they have to be copied here; seed and
    // start are read back from the game later.
    record_.mode = source.mode;
    record_.parent = source.parent;
    CtrGame* game = CtrGame::instance();
    if (!game) return;
    game->RunSeed(source.seed);
    if (source.start != RunStart{})
        game->StartAt(source.start.turn, source.start.score, source.start.balls, source.start.rocketCharge);
}

// Stops at kMaxStep, so a turn left open for very long can't overflow the count.
void RunRecorder::FixedUpdate() {
    if (turnStep_ < RunRecord::kMaxStep) ++turnStep_;
}

int RunRecorder::Turn() const {
    const CtrGame* game = CtrGame::instance();
    return game ? game->turnCount : record_.start.turn;
}

// Runs once, from RunStarted or from the first Add, so a run that ends before its first turn opens
// still gets a start. Values are clamped to the record's limits: a charge of 30 would be kept as
// 25.
void RunRecorder::TakeStart() {
    if (started_) return;
    started_ = true;
    const CtrGame* game = CtrGame::instance();
    if (game) record_.seed = game->RunSeed();
    RunStart& start = record_.start;
    start.turn = std::clamp(Turn(), 1, RunRecord::kMaxTurn);
    if (const PlayManager* manager = PlayManager::Existing()) {
        start.score = std::max(manager->score, 0);
        if (!replay_) {
            day_ = manager->runDay;
            record_.mode = day_.empty() ? RunRecord::Mode::Classic : RunRecord::Mode::Daily;
        }
    }
    if (const Player* player = Player::instance())
        start.balls = std::clamp(player->ballMaxCount, 1, RunRecord::kMaxBalls);
    if (const ButtonRocket* rocket = ButtonRocket::instance())
        start.rocketCharge = std::clamp(static_cast<int>(rocket->reloadCount), 0, RunRecord::kMaxRocketCharge);
    // A resumed game continues the record its saved turn and score came from.
    if (!replay_ && game && game->isResumed) record_.parent = RunRecord::ParseHex(GameData::Save_Record());
}

void RunRecorder::RunStarted() {
    TakeStart();
    TurnOpened();
    Store();
}

// shotStep_ keeps its old value here, so VolleyStep means something only once Shot has run in the
// new turn.
void RunRecorder::TurnOpened() {
    turnStep_ = 0;
    aiming_ = true;
    volley_ = false;
}

// Drops whatever comes after the end. The turn is set here, so callers leave it out.
void RunRecorder::Add(RunDecision decision) {
    if (ended_) return;
    TakeStart();
    decision.turn = std::clamp(Turn(), 1, RunRecord::kMaxTurn);
    record_.decisions.push_back(decision);
}

void RunRecorder::Shot(int aim) {
    Add({.kind = RunDecision::Kind::Shot, .step = turnStep_, .aim = aim});
    // Volley steps count from here: after a shot at turn step 90, a recall at turn step 210 is
    // written with step 120.
    shotStep_ = turnStep_;
    aiming_ = false;
    volley_ = true;
}

void RunRecorder::Recall() { Add({.kind = RunDecision::Kind::Recall, .step = VolleyStep()}); }

void RunRecorder::Rocket(int column) { Add({.kind = RunDecision::Kind::Rocket, .step = turnStep_, .column = column}); }

void RunRecorder::Continue(int outcome) {
    Add({.kind = RunDecision::Kind::Continue, .step = turnStep_, .outcome = outcome});
    volley_ = false;
}

void RunRecorder::End(RunDecision::Ending ending) {
    if (ended_) return;
    const bool quit = ending == RunDecision::Ending::Quit;
    // Has to come before ended_ is set, or Add would drop the end itself.
    Add({.kind = RunDecision::Kind::End, .step = turnStep_, .ending = ending});
    ended_ = true;
    aiming_ = false;
    volley_ = false;
    const RunState state = RunState::Capture();
    std::string bytes = record_.Encode();
    if (!quit) {
        if (PlayManager* manager = PlayManager::Instance())
            manager->runRecord = RunRecord::Hex(RunRecord::Identity(bytes));
    }
    Store();
    if (RunReplay* replay = RunReplay::Current()) {
        // The replay judges this end against its own record, and LastFinished stays as it was.
        replay->Ended(record_.decisions.back(), state);
        return;
    }
    TheSession().last = Finished{index_, std::move(bytes), state.Hash(), FileFor(index_)};
}

void RunRecorder::Store() {
    if (replay_) return;
    const std::string bytes = record_.Encode();
    {
        // What the start panel offers for a run that stops here, with the record itself.
        PrefsTransaction transaction;
        GameData::Run_Record(bytes);
        GameData::Run_Turn(Turn());
        const PlayManager* manager = PlayManager::Existing();
        GameData::Run_Score(manager ? manager->score : 0);
        GameData::Run_Day(day_);
        transaction.Commit();
    }
    WriteFile(bytes);
}

// started_ is set so that a later Add can't take the start again over the stored one. The step
// count and the aiming and volley flags stay as the rebuild left them, because the game goes on
// from that very step.
void RunRecorder::GoLive(RunRecord record) {
    replay_ = false;
    started_ = true;
    record_ = std::move(record);
    // A resumed daily run stays the daily run of its day.
    day_ = record_.mode == RunRecord::Mode::Daily ? GameData::Run_Day() : std::string();
    if (PlayManager* manager = PlayManager::Instance()) manager->runDay = day_;
}

void RunRecorder::WriteFile(const std::string& bytes) {
    const std::filesystem::path file = FileFor(index_);
    if (file.empty()) return;
    // A fresh file renamed over the old one: a run killed mid-write keeps its last whole record.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, so a failure to flush the last bytes is noticed too and the old
        // file stays in place.
        out.close();
        if (!out) {
            if (!fileFailed_)
                Debug::LogWarning("Run record: could not write " + temporary.string() + ": " + std::strerror(errno));
            fileFailed_ = true;
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error && !fileFailed_)
        Debug::LogWarning("Run record: could not replace " + file.string() + ": " + error.message());
    // A success clears the flag: failures in a row log one warning, and a new failure after a good
    // write logs again.
    fileFailed_ = static_cast<bool>(error);
}
