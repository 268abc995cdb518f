// A run played back from its record is the game that was recorded, whatever the frame rate,
// the speed or the presses of whoever watches; a record the game does not follow is caught.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "field/ButtonRocket.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "field/PopupContinue.h"
#include "field/PopupPause.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "field/RunState.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Ads.h"
#include "services/ADManager.h"
#include "shell/PlayManager.h"

namespace {

using Kind = RunDecision::Kind;
using Status = RunReplay::Status;

constexpr uint64_t kParent = 0x5a17e5a17e5a17e5ull;

// A run this process finished, as the recorder handed it over.
// The game's state each time a turn opens, watched frame by frame.
class Openings {
public:
    void Watch() {
        const RunRecorder* recorder = RunRecorder::instance();
        const bool aiming = recorder && recorder->Aiming();
        if (aiming && !aiming_) states.push_back(RunRecord::Hex(RunState::Capture().Hash()));
        aiming_ = aiming;
    }
    std::vector<std::string> states;

private:
    bool aiming_ = false;
};

struct Recorded {
    RunRecord record;
    uint64_t state = 0;
    std::vector<std::string> openings;
};

Recorded LastRun() {
    Recorded run;
    const auto& last = RunRecorder::LastFinished();
    if (!last) {
        ADD_FAILURE() << "no run was finished";
        return run;
    }
    RunRecord::Read read = RunRecord::Decode(last->bytes);
    if (!read.record) ADD_FAILURE() << read.refusal;
    run.record = read.record.value_or(RunRecord{});
    run.state = last->state;
    return run;
}

bool HasKind(const RunRecord& record, Kind kind) {
    return std::any_of(record.decisions.begin(), record.decisions.end(),
                       [kind](const RunDecision& d) { return d.kind == kind; });
}

bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy() && object->transform()->localScale().x > 0.99f;
}

struct Setup {
    // The saved turn a game resumes at (its score 4000), or 0 for a new game.
    int resumeAt = 0;
    // Balls the launcher holds from the first turn (0: what the game gives).
    int balls = 0;
    // The autoplayer gives up from this turn, so the game ends a few turns on.
    int maxTurns = 0;
    float returnBallSeconds = 40.0f;
};

Recorded Autoplayed(const Setup& setup) {
    RunRecorder::RecordTo({}, false);
    Harness::Options options;
    options.seed = 5;
    Harness h(options);
    if (setup.resumeAt > 0) {
        h.Prefs().SetInt("Save_Turn", setup.resumeAt);
        h.Prefs().SetInt("Save_Score", 4000);
        h.Prefs().SetString("Save_Record", RunRecord::Hex(kParent));
        PlayManager::Instance()->isSaveGameStart = true;
    }
    AutoPlayOptions play;
    play.seed = 5;
    play.maxTurns = setup.maxTurns;
    play.returnBallSeconds = setup.returnBallSeconds;
    AutoPlayer player(play);
    ADManager::Instance();
    h.LoadScene("3_Play");
    // Before the first turn opens, so the record's start holds them.
    if (setup.balls > 0) CtrGame::instance()->StartAt(1, 0, setup.balls, 0);
    Openings openings;
    const bool done = h.RunUntil(
        [&] {
            player.Step();
            openings.Watch();
            return player.done();
        },
        6000.0f);
    EXPECT_TRUE(done) << "the game did not finish";
    EXPECT_FALSE(player.failed()) << player.failure();
    Recorded run = LastRun();
    run.openings = std::move(openings.states);
    return run;
}

// A saved game at turn 30 resumed and autoplayed: the rocket is ready from the first turn, long
// volleys are recalled after 6 s, the one continue is taken, and the game ends a few turns on.
Recorded AutoplayedResume() { return Autoplayed({.resumeAt = 30, .maxTurns = 36, .returnBallSeconds = 6.0f}); }

struct Viewing {
    float frameSeconds = 1.0f / 60.0f;
    // Presses the speed button up to x4 whenever it shows.
    bool speedUp = false;
    // Aims, fires, recalls and arms the rocket by pointer all along, as an impatient viewer would.
    bool poke = false;
};

RunReplay::Outcome Replayed(const RunRecord& record, const Viewing& viewing,
                            std::vector<std::string>* openings = nullptr) {
    Harness::Options options;
    options.seed = 99;  // the game's seed comes from the record, not from the engine
    Harness h(options);
    RunReplay* replay = RunReplay::Begin(record);
    h.LoadScene("3_Play");
    Openings watch;
    const int frames = static_cast<int>(6000.0f / viewing.frameSeconds);
    for (int frame = 0; frame < frames && replay->Result().status == Status::Playing; ++frame) {
        CtrUI* ui = CtrUI::instance();
        const Player* player = Player::instance();
        if (viewing.speedUp && ui && player && Shown(ui->btnSpeed) && player->volleySpeed < 4) ui->Click_Speed();
        if (viewing.poke && ui && frame % 5 == 0) {
            const Vector2 field{540.0f, 1200.0f};
            h.PointerDown(field);
            h.PointerDrag(field + Vector2{-200.0f, 100.0f});
            h.PointerUp(field + Vector2{-200.0f, 100.0f});
            if (frame % 10 == 0) h.Tap(ui->btnReturnBall);
            if (const ButtonRocket* rocket = ButtonRocket::instance(); rocket && frame % 15 == 0)
                h.Tap(rocket->gameObject());
        }
        h.Frame(viewing.frameSeconds);
        watch.Watch();
    }
    if (openings) *openings = std::move(watch.states);
    // The replay stored nothing of the run it played.
    EXPECT_EQ(h.Prefs().GetString("Run_Record"), "");
    return replay->Result();
}

void ExpectSameEnd(const Recorded& run, const Viewing& viewing, const char* what) {
    SCOPED_TRACE(what);
    std::vector<std::string> openings;
    const RunReplay::Outcome outcome = Replayed(run.record, viewing, &openings);
    EXPECT_EQ(outcome.status, Status::Finished) << outcome.reason;
    // Every turn opened on the same field, score, balls and charge as in the recorded game.
    if (!run.openings.empty()) {
        EXPECT_EQ(openings, run.openings);
    }
    EXPECT_EQ(RunRecord::Hex(outcome.state.Hash()), RunRecord::Hex(run.state));
}

// Aims the launcher by hand at each open turn (the same angle every time) and fires.
bool FireWhenOpen(float angle) {
    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    const RunRecorder* recorder = RunRecorder::instance();
    if (!game || !player || !recorder || game->IsLock() || !recorder->Aiming()) return false;
    player->guideLine->transform()->angle(angle);
    player->ShotBall();
    return true;
}

}  // namespace

TEST(RunReplay, AResumedGameWithEveryKindOfDecisionReplaysToItsEndAtAnyFrameRateAndSpeed) {
    const Recorded run = AutoplayedResume();
    const RunRecord& record = run.record;
    EXPECT_EQ(record.start, (RunStart{.turn = 30, .score = 4000, .balls = 30, .rocketCharge = 25}));
    EXPECT_EQ(record.parent, kParent);
    for (const Kind kind : {Kind::Shot, Kind::Recall, Kind::Rocket, Kind::Continue, Kind::End})
        EXPECT_TRUE(HasKind(record, kind)) << "no decision of kind " << static_cast<int>(kind);
    ASSERT_TRUE(record.Ended());

    ExpectSameEnd(run, {}, "at 60 frames a second");
    ExpectSameEnd(run, {.frameSeconds = 1.0f / 24.0f}, "at 24 frames a second");
    ExpectSameEnd(run, {.frameSeconds = 1.0f / 144.0f}, "at 144 frames a second");
    ExpectSameEnd(run, {.speedUp = true}, "sped up to x4");
    ExpectSameEnd(run, {.frameSeconds = 1.0f / 30.0f, .speedUp = true, .poke = true}, "poked by the viewer");
}

// Volleys of hundreds of balls over a field the rows keep moving down: the physics world must
// meet every volley alike however the frames fell while the rows moved and the balls came home.
TEST(RunReplay, AGameOfLongVolleysReplaysToItsEndAtAnyFrameRate) {
    const Recorded run = Autoplayed({.balls = 250, .maxTurns = 60});
    ASSERT_GT(run.record.decisions.size(), 60u);
    ExpectSameEnd(run, {.frameSeconds = 1.0f / 30.0f}, "at 30 frames a second");
    ExpectSameEnd(run, {.frameSeconds = 1.0f / 144.0f}, "at 144 frames a second");
}

TEST(RunReplay, AGameEndedAfterASkippedVideoAndOneLeftMidVolleyReplayToTheirEnds) {
    Harness::Options options;
    options.seed = 12;
    std::vector<Recorded> runs;
    {
        RunRecorder::RecordTo({}, false);
        Harness h(options);
        h.LoadScene("3_Play");
        // Nearly flat shots miss most blocks: the rows soon reach the bottom.
        ASSERT_TRUE(h.RunUntil(
            [] {
                FireWhenOpen(78.0f);
                const CtrGame* game = CtrGame::instance();
                return game && game->isGameOver && CtrUI::instance()->_PopupContinue->gameObject()->activeInHierarchy();
            },
            600.0f));
        PopupContinue* offer = CtrUI::instance()->_PopupContinue;
        h.Ads().SetReady(Ads::kRewardedPlacement, true);
        h.Ads().SetNextOutcome(static_cast<int>(AdResult::Skipped));
        offer->Click_Continue();
        ASSERT_TRUE(h.RunUntil([&] { return !offer->buttonContinue->activeSelf(); }, 30.0f));
        h.Run(0.5f);
        offer->Click_NoThanks();
        runs.push_back(LastRun());
    }
    {
        RunRecorder::RecordTo({}, false);
        Harness h(options);
        h.LoadScene("3_Play");
        int shots = 0;
        ASSERT_TRUE(h.RunUntil(
            [&] {
                if (FireWhenOpen(shots % 2 ? 20.0f : -35.0f)) ++shots;
                return shots == 4;
            },
            300.0f));
        h.Run(0.2f);
        CtrUI::instance()->_PopupPause->Open();
        h.Run(0.3f);
        CtrUI::instance()->_PopupPause->Click_Home();
        runs.push_back(LastRun());
    }
    const RunDecision& skipped = runs[0].record.decisions.end()[-2];
    EXPECT_EQ(skipped.kind, Kind::Continue);
    EXPECT_EQ(skipped.outcome, static_cast<int>(AdResult::Skipped));
    const RunDecision& quit = runs[1].record.decisions.back();
    EXPECT_EQ(quit.ending, RunDecision::Ending::Quit);
    const RunDecision& lastShot = runs[1].record.decisions.end()[-2];
    EXPECT_EQ(lastShot.kind, Kind::Shot);
    EXPECT_EQ(quit.turn, lastShot.turn);
    EXPECT_GT(quit.step, lastShot.step) << "the quit comes mid-volley, after the shot";
    for (const Recorded& run : runs) {
        ExpectSameEnd(run, {}, "at 60 frames a second");
        ExpectSameEnd(run, {.frameSeconds = 1.0f / 40.0f, .speedUp = true}, "at 40 frames a second, sped up");
    }
}

TEST(RunReplay, ARecordTheGameDoesNotFollowStopsTheReplayWithTheReason) {
    const Recorded run = AutoplayedResume();
    const std::vector<RunDecision>& played = run.record.decisions;
    ASSERT_GE(played.size(), 4u);
    const auto first = [&](Kind kind) {
        return static_cast<size_t>(
            std::find_if(played.begin(), played.end(), [kind](const RunDecision& d) { return d.kind == kind; }) -
            played.begin());
    };
    struct Case {
        const char* what;
        std::vector<RunDecision> decisions;
        const char* reason;
    };
    std::vector<Case> cases;
    // The game over one turn later than the game brings it.
    cases.push_back({"a later game over", played, "game over"});
    cases.back().decisions.back().turn += 1;
    // A second rocket in the next turn, when the first has emptied the charge.
    cases.push_back({"an uncharged rocket", played, "did not take a rocket"});
    const size_t rocket = first(Kind::Rocket);
    ASSERT_LT(rocket, played.size());
    RunDecision again = played[rocket];
    again.turn += 1;
    const auto nextShot =
        std::find_if(cases.back().decisions.begin(), cases.back().decisions.end(),
                     [&](const RunDecision& d) { return d.kind == Kind::Shot && d.turn == again.turn; });
    cases.back().decisions.insert(nextShot, again);
    // A recall long after its volley came home.
    cases.push_back({"a late recall", played, "was over before the record's recall"});
    cases.back().decisions[first(Kind::Recall)].step = RunRecord::kMaxStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRecord record = run.record;
        record.decisions = c.decisions;
        ASSERT_TRUE(RunRecord::Decode(record.Encode()).record) << "the reader already refuses it";
        const RunReplay::Outcome outcome = Replayed(record, {});
        EXPECT_EQ(outcome.status, Status::Diverged);
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
    }
}
