// A run that stopped before its result comes back from the start panel exactly as it stood when
// its last turn opened, and goes on as the same run; without one the panel is the usual offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "field/RunState.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "screens/HomeFlow.h"
#include "screens/PanelStart.h"
#include "services/ADManager.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

// What a game looks like as one of its turns opens.
struct Opening {
    std::string state;
    float launcherX = 0.0f;
    int blocksBroken = 0;
    int luckyBonus = 0;
    bool allClear = false;
    int score = 0;
    int rocketCharge = 0;
};

// Both sides of the comparison go through here: once as the first run is left, once after the
// resume. A player, manager or game that does not exist leaves its fields at their defaults
// instead of being dereferenced.
Opening Look() {
    Opening o;
    // The captured state is reduced to one hash, printed as hex so that a failed comparison can
    // show it. The hash tells that something differs but not what, which is why launcher, blocks,
    // score and the rest are also kept one by one.
    o.state = RunRecord::Hex(RunState::Capture().Hash());
    if (const Player* player = Player::instance()) o.launcherX = player->transform()->position().x;
    if (const PlayManager* manager = PlayManager::Existing()) {
        o.blocksBroken = manager->countBreakeBrick;
        o.luckyBonus = manager->countLuckyBonus;
        o.score = manager->score;
    }
    if (const CtrGame* game = CtrGame::instance()) o.allClear = game->isAllClear;
    o.rocketCharge = RunState::Capture().rocketCharge;
    return o;
}

// Every field must match exactly. launcherX is compared with == and no tolerance, because a
// resumed run has to land on the same float; a launcher off by one rounding step already counts as
// a different opening.
bool SameOpening(const Opening& a, const Opening& b) {
    return a.state == b.state && a.launcherX == b.launcherX && a.blocksBroken == b.blocksBroken &&
           a.luckyBonus == b.luckyBonus && a.allClear == b.allClear && a.score == b.score &&
           a.rocketCharge == b.rocketCharge;
}

// True only when a live turn waits for its shot. As long as RunReplay::Current() is set the answer
// is false, so a wait on this does not stop at a turn that is merely being replayed.
bool Aiming() {
    const RunRecorder* recorder = RunRecorder::instance();
    return recorder && recorder->Aiming() && !RunReplay::Current();
}

// Autoplays seed's game until turn opens and leaves the play scene there as a killed process
// does, with the run not ended; how the game looked then.
Opening PlayUntilTurnAndLeave(Harness& h, uint32_t seed, int turn) {
    AutoPlayOptions options;
    options.seed = seed;
    AutoPlayer player(options);
    ADManager::Instance();
    h.LoadScene("3_Play");
    // The player steps first and the check follows, so the wait ends at the first poll that finds
    // this turn's aim open. turnCount is matched with ==: if that aim were missed, later turns
    // would not satisfy it and the wait would run out its limit of 300.
    const bool reached = h.RunUntil(
        [&] {
            player.Step();
            const CtrGame* game = CtrGame::instance();
            return game && game->turnCount == turn && Aiming();
        },
        300.0f);
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and so
    // cannot be used in a function that returns an Opening.
    EXPECT_TRUE(reached) << "the game never opened turn " << turn;
    return Look();
}

}  // namespace

TEST(ResumeTest, TheStartPanelResumesAnInterruptedRunAsItStoodWhenItsLastTurnOpened) {
    Harness h;
    const Opening before = PlayUntilTurnAndLeave(h, 12, 9);
    // Kept from before the home screen is entered, so that the record after the resume can be
    // compared with what the interrupted run itself had stored.
    const std::string stored = h.Prefs().GetString("Run_Record");
    // The stored turn is the one that had just opened, 9, not the last one finished, 8. The
    // panel's text below shows this same number.
    EXPECT_EQ(h.Prefs().GetInt("Run_Turn"), 9);
    EXPECT_EQ(h.Prefs().GetInt("Run_Score"), before.score);
    // A saved game the usual offer would halve: the interrupted run takes its place.
    h.Prefs().SetInt("Save_Turn", 100);
    h.Prefs().SetInt("Save_Score", 4000);

    CtrHome* home = EnterHomeNamed(h, 0.6f);
    ASSERT_NE(home, nullptr);
    home->ClickPlay();
    h.Run(0.3f);
    PanelStart* panel = home->panelStart;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->isResume);
    EXPECT_TRUE(panel->buttonResume->activeInHierarchy());
    EXPECT_FALSE(panel->buttonReplay->activeInHierarchy()) << "no video";
    EXPECT_EQ(panel->textTurnScore->text,
              "<size=18>TURN</size> 9 <size=18>SCORE</size> " + std::to_string(before.score));
    // Read after the panel is up, with both values still as set above: offering the interrupted
    // run must not touch the saved game.
    EXPECT_EQ(h.Prefs().GetInt("Save_Turn"), 100) << "nothing is halved";
    EXPECT_EQ(h.Prefs().GetInt("Save_Score"), 4000);

    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Resume"));
    // The active scene alone is not enough, since the turns before the ninth may still be
    // replaying after 3_Play is up. Aiming() holds back until the replay is over and the player
    // could shoot.
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "3_Play" && Aiming(); }, 60.0f));
    EXPECT_FALSE(Engine::catchingUp());
    EXPECT_EQ(CtrGame::instance()->turnCount, 9);
    const Opening after = Look();
    EXPECT_TRUE(SameOpening(after, before))
        << "state " << after.state << " / " << before.state << ", launcher " << after.launcherX << " / "
        << before.launcherX << ", blocks " << after.blocksBroken << " / " << before.blocksBroken;
    EXPECT_FALSE(RunRecorder::instance()->IsReplay());
    // Byte for byte the same text as before: getting back to turn 9 neither adds decisions to the
    // record nor changes the ones it has.
    EXPECT_EQ(RunRecorder::instance()->Record().Encode(), stored) << "the same run, the same record";
    h.Run(0.5f);
    const CommonUI* overlay = PlayManager::Existing()->commonUI;
    EXPECT_FALSE(overlay->canvasGroupLoading->gameObject()->activeSelf()) << "the loading overlay is gone";

    // The next turn's end stores the same record, one turn longer.
    AutoPlayOptions options;
    options.seed = 12;
    // A new player that has not seen the earlier turns. It takes over at the open aim of turn 9
    // and plays until turn 10 opens.
    AutoPlayer player(options);
    ASSERT_TRUE(h.RunUntil(
        [&] {
            player.Step();
            return CtrGame::instance() && CtrGame::instance()->turnCount == 10 && Aiming();
        },
        120.0f));
    const RunRecord::Read grown = RunRecord::Decode(h.Prefs().GetString("Run_Record"));
    ASSERT_TRUE(grown.record) << grown.refusal;
    const RunRecord old = RunRecord::Decode(stored).record.value_or(RunRecord{});
    EXPECT_EQ(grown.record->seed, old.seed);
    // Has to come before the std::equal below and be fatal: that form of std::equal reads as many
    // elements from the second range as the first one holds, so a shorter new record would be read
    // past its end.
    ASSERT_GT(grown.record->decisions.size(), old.decisions.size());
    // The old decisions must be an unchanged prefix of the new ones, so the run was extended and
    // not recorded afresh.
    EXPECT_TRUE(std::equal(old.decisions.begin(), old.decisions.end(), grown.record->decisions.begin()));
    EXPECT_EQ(h.Prefs().GetInt("Run_Turn"), 10);
}

TEST(ResumeTest, NewGameGivesTheInterruptedRunUp) {
    Harness h;
    PlayUntilTurnAndLeave(h, 12, 4);
    CtrHome* home = EnterHomeNamed(h, 0.6f);
    ASSERT_NE(home, nullptr);
    home->ClickPlay();
    h.Run(0.3f);
    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/NewGame"));
    EXPECT_EQ(h.Prefs().GetString("Run_Record"), "") << "given up at once, before the new game stores its own";
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "3_Play" && Aiming(); }, 10.0f));
    // The interrupted run stood at turn 4, so a count of 1 tells a fresh game from a resumed one.
    EXPECT_EQ(CtrGame::instance()->turnCount, 1);
    EXPECT_FALSE(RunRecorder::instance()->IsReplay());
}

TEST(ResumeTest, OnlyARunStoppedBeforeItsResultIsOffered) {
    RunRecord stopped;
    // One shot in turn 1 and no End decision: that missing End is what marks a run as stopped
    // before its result. The two records below are copies with an End added, so the ending alone
    // makes the difference.
    stopped.seed = 41;
    stopped.decisions = {{.kind = RunDecision::Kind::Shot, .turn = 1, .step = 4, .aim = 2000}};
    RunRecord over = stopped;
    over.decisions.push_back({.kind = RunDecision::Kind::End, .turn = 2, .ending = RunDecision::Ending::GameOver});
    RunRecord quit = stopped;
    quit.decisions.push_back({.kind = RunDecision::Kind::End, .turn = 2, .ending = RunDecision::Ending::Quit});
    std::string damaged = stopped.Encode();
    // Flips the lowest bit of the last character, for example '0' to '1'. The length stays the
    // same, so the damage can only be noticed from the content.
    damaged[damaged.size() - 1] ^= 1;
    struct Case {
        const char* name;
        std::string record;
        bool offered;
    };
    const Case cases[] = {{"none", "", false},
                          {"game over", over.Encode(), false},
                          {"quit from the pause popup", quit.Encode(), false},
                          {"damaged", damaged, false},
                          {"stopped in turn 2", stopped.Encode(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.Prefs().SetString("Run_Record", c.record);
        // Turn and score are the same in all cases, even where no record is stored, so the offer
        // has to depend on the record and not on these two numbers.
        h.Prefs().SetInt("Run_Turn", 2);
        h.Prefs().SetInt("Run_Score", 30);
        CtrHome* home = EnterHomeNamed(h, 0.6f);
        ASSERT_NE(home, nullptr);
        home->ClickPlay();
        h.Frame();
        EXPECT_EQ(home->panelStart->IsShown(), c.offered);
        // The exact opposite of the panel being shown: Play either opens the offer or starts
        // loading a game, and one of the two must have happened by the next frame.
        EXPECT_EQ(PlayManager::Existing()->isLoadScene, !c.offered) << "below turn 50 a new game starts at once";
        if (c.offered) {
            EXPECT_EQ(home->panelStart->textTurnScore->text, "<size=18>TURN</size> 2 <size=18>SCORE</size> 30");
        }
    }
}
