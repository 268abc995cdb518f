/*
 * Plays the end-of-game screen from a finished game up to its home and play buttons, and checks
 * what reaches the saved profile, the log, the sounds, the ads and the leaderboard. A test puts
 * the game's numbers into PlayManager, loads the result scene, then steps the harness until the
 * sequence is over and the buttons stand at full size. Tests that compare several games build
 * another Harness for each, so that coins, levels and records of one game don't carry into the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/CtrResult.h"
#include "progression/GameData.h"
#include "progression/PlayFlow.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

// What the play scene hands to the result.
struct Game {
    // Cases fill this struct by position, so the order of the fields matters: {10000, 50, 30, 2,
    // 1} is score 10000, turn 50, 30 bricks broken, 2 lucky bonuses and 1 all clear.
    int score = 0;
    int turn = 1;
    int broken = 0;
    int lucky = 0;
    int allClear = 0;
};

// The static helpers look up the current scene's objects themselves, so they also serve a second
// Harness made inside a test. Enter, Finish and Count work on h alone.
class ResultScene : public ::testing::Test {
protected:
    Harness h;

    // The numbers must be in PlayManager before the load, because loading the scene starts the
    // sequence that turns them into rewards.
    void Enter(const Game& game) {
        PlayManager* manager = PlayManager::Instance();
        manager->score = game.score;
        manager->turn = game.turn;
        manager->countBreakeBrick = game.broken;
        manager->countLuckyBonus = game.lucky;
        manager->countAllClear = game.allClear;
        h.LoadScene("4_Result");
    }
    static CtrResult* Result() { return FindObjectOfType<CtrResult>(true); }
    static float Scale(const GameObject* object) { return object->transform()->localScale().x; }
    // True once the sequence has ended (isShow is down) and both buttons have grown to scale 1. A
    // missing CtrResult gives false, so this can be polled while no result is there yet.
    static bool Offered() {
        const CtrResult* result = Result();
        return result && !result->isShow && Scale(result->buttonHome) == 1.0f && Scale(result->buttonPlay) == 1.0f;
    }
    bool Finish(float maxSeconds = 10.0f) { return h.RunUntil(Offered, maxSeconds); }
    int Count(std::string_view clip) const {
        const auto sounds = h.SoundsPlayed();
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(), [clip](const SoundPlayed& s) { return s.clip == clip; }));
    }
    static void SignIn() {
        GameServices::Activate();
        GameServices::Authenticate({});
    }
    // Input counts as on while the event system object of the common UI is active. A missing
    // manager or UI reads as off.
    static bool TouchOn() {
        const PlayManager* manager = PlayManager::Existing();
        return manager && manager->commonUI && manager->commonUI->eventSystem->activeSelf();
    }
};

// Coins and EXP depend on at least one broken brick: the second and third games differ only in
// that count, and the third earns nothing. The game itself is recorded either way.
TEST_F(ResultScene, RewardsFollowTurnScoreAndBonusesOnlyWhenABlockBroke) {
    struct Case {
        const char* what;
        Game game;
        // Null marks a game that must pay nothing, which selects the other branch of checks below.
        const char* expLine;
        int coins;
    };
    const Case cases[] = {
        {"bonuses", {10000, 50, 30, 2, 1}, "addexp : 627", 85},
        {"plain game, 12.69 coins truncate", {345, 12, 4, 0, 0}, "addexp : 61.8", 12},
        {"no block broken", {345, 12, 0, 0, 0}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Harness for each case keeps the totals apart: CountPlay has to be 1 every time,
        // and the coins start again from 100. It must exist before PlayManager is filled and the
        // scene loaded.
        Harness run;
        run.Prefs().SetInt("Coin", 100);
        PlayManager* manager = PlayManager::Instance();
        manager->score = c.game.score;
        manager->turn = c.game.turn;
        manager->countBreakeBrick = c.game.broken;
        manager->countLuckyBonus = c.game.lucky;
        manager->countAllClear = c.game.allClear;
        run.LoadScene("4_Result");
        ASSERT_TRUE(run.RunUntil(Offered, 10.0f));
        CtrResult* result = Result();
        EXPECT_EQ(run.Prefs().GetInt("Coin"), 100 + c.coins);
        if (c.expLine) {
            EXPECT_TRUE(run.Logged(c.expLine));
            EXPECT_EQ(result->textCoin->text, std::to_string(c.coins));
            EXPECT_EQ(Scale(result->coinObject), 1.0f);
        } else {
            EXPECT_FALSE(std::any_of(run.LogLines().begin(), run.LogLines().end(),
                                     [](const std::string& line) { return line.find("addexp") != std::string::npos; }));
            EXPECT_EQ(Scale(result->coinObject), 0.0f);
            // The default of 1 stands in for a level that was never stored, so this holds whether
            // or not the key was written.
            EXPECT_EQ(run.Prefs().GetInt("PlayerLevel", 1), 1);
            EXPECT_EQ(run.Prefs().GetFloat("PlayerExp"), 0.0f);
        }
        // The game is recorded as the one a replay resumes.
        EXPECT_EQ(run.Prefs().GetInt("Save_Score"), c.game.score);
        EXPECT_EQ(run.Prefs().GetInt("Save_Turn"), c.game.turn);
        EXPECT_EQ(run.Prefs().GetInt("CountPlay"), 1);
        EXPECT_EQ(result->textTurn->text, "Turn " + std::to_string(c.game.turn));
    }
}

TEST_F(ResultScene, LevelUpFillsTheBarThenCarriesTheRemainderIntoTheNextLevel) {
    // T 2, S 50: 10 EXP against the 1 EXP of level 1; no record to celebrate first.
    h.Prefs().SetInt("BestScore", 1000000);
    Enter({50, 2, 1, 0, 0});
    CtrResult* result = Result();
    // sliderAnim is up while the bar is moving, so waiting for it puts the next step at the start
    // of the fill.
    ASSERT_TRUE(h.RunUntil([result] { return result->sliderAnim; }, 2.0f));
    h.Run(0.25f);  // half of the 0.5 s fill
    EXPECT_EQ(h.Prefs().GetInt("PlayerLevel", 1), 1);
    EXPECT_NEAR(result->slideExpBar->value(), 0.5f, 0.1f);
    EXPECT_EQ(h.Prefs().GetFloat("PlayerExp"), 0.0f);  // a level-up step is stored when its fill ends

    ASSERT_TRUE(h.RunUntil([] { return GameData::PlayerLevel() == 2; }, 1.0f));
    EXPECT_EQ(result->textLv->text, "2");
    EXPECT_EQ(Count("sound_result_sfx_levelup"), 1);
    EXPECT_TRUE(result->levelupText->gameObject()->activeSelf());
    ASSERT_TRUE(Finish());
    // Level 1 takes 1 of the 10 EXP and the other 9 carry over. Level 2 needs 5002, so the bar
    // rests at 9/5002, about 0.0018.
    EXPECT_FLOAT_EQ(h.Prefs().GetFloat("PlayerExp"), 9.0f);
    EXPECT_NEAR(result->slideExpBar->value(), 9.0f / 5002.0f, 1e-6f);
    EXPECT_FALSE(result->sliderAnim);
}

TEST_F(ResultScene, RemainderOfZeroEndsTheChainAndABusyBarRefusesMore) {
    // No brick broken means no EXP from the scene, so the bar starts empty at level 1 and the two
    // calls below are the only source.
    Enter({0, 1, 0, 0, 0});
    ASSERT_TRUE(Finish());
    CtrResult* result = Result();
    result->GetExp(1.0f);  // exactly level 1's need
    // This call arrives while the first fill is running and is dropped, not queued: the EXP
    // checked below is 0, not 500.
    result->GetExp(500.0f);
    ASSERT_TRUE(h.RunUntil([result] { return !result->sliderAnim; }, 2.0f));
    // A little more time, in which a wrongly chained step for the zero remainder would start and
    // show in the checks below.
    h.Run(0.1f);
    EXPECT_EQ(GameData::PlayerLevel(), 2);
    EXPECT_EQ(GameData::PlayerExp(), 0.0f);
    EXPECT_FALSE(result->isExpAnimation);
    EXPECT_EQ(result->slideExpBar->value(), 0.0f);
}

// Both animation flags are already up when the component starts. A bar that looks busy refuses
// EXP, so the sequence has to get past them to pay 61.8 EXP and 12 coins and to offer its buttons.
TEST_F(ResultScene, GuardsRaisedByTheSceneStillLetTheRewardsAndButtonsThrough) {
    PlayManager* manager = PlayManager::Instance();
    manager->score = 345;
    manager->turn = 12;
    manager->countBreakeBrick = 2;
    GameObject* object = CreateObject("CtrResult");
    // Kept inactive while the flags are set, so that they are in place before the component begins
    // its work on activation.
    object->SetActive(false);
    auto* result = object->AddComponent<CtrResult>();
    result->sliderAnim = true;
    result->isExpAnimation = true;
    object->SetActive(true);
    h.Frame();
    ASSERT_TRUE(result->isShow);
    ASSERT_TRUE(h.RunUntil([result] { return !result->isShow; }, 10.0f));
    EXPECT_TRUE(h.Logged("addexp : 61.8"));
    // 61.8 EXP covers the 1 that level 1 needs. The remaining 60.8 is far below level 2's 5002, so
    // the climb stops at 2.
    EXPECT_EQ(GameData::PlayerLevel(), 2);
    EXPECT_EQ(h.Prefs().GetInt("Coin"), 12);
}

// A score equal to the stored best is no record. No brick is broken in either case, so a record
// doesn't depend on the rewards. BestTurn belongs to the best score and changes only along with
// it: 7 becomes 33 for the record and stays 7 otherwise.
TEST_F(ResultScene, OnlyAHigherScoreIsANewBestAndItIsStoredAndSubmittedOnce) {
    struct Case {
        int best;
        int score;
        bool record;
    };
    for (const Case c : {Case{500, 500, false}, Case{500, 12345, true}}) {
        SCOPED_TRACE(c.score);
        Harness run;
        SignIn();
        run.Prefs().SetInt("BestScore", c.best);
        run.Prefs().SetInt("BestTurn", 7);
        PlayManager* manager = PlayManager::Instance();
        manager->score = c.score;
        manager->turn = 33;
        run.LoadScene("4_Result");
        ASSERT_TRUE(run.RunUntil(Offered, 10.0f));
        // Runs on past the buttons, so that a second submission or fanfare would still be counted.
        run.Run(0.5f);
        const CtrResult* result = Result();
        EXPECT_EQ(result->objRibon->activeSelf(), c.record);
        EXPECT_EQ(run.Prefs().GetInt("BestScore"), c.record ? c.score : c.best);
        EXPECT_EQ(run.Prefs().GetInt("BestTurn"), c.record ? 33 : 7);
        EXPECT_EQ(result->textBestScore->text, c.record ? "12,345" : "500");
        const auto sounds = run.SoundsPlayed();
        EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                                [](const SoundPlayed& s) { return s.clip == "sound_gameover_sfx_newhighscore"; }),
                  c.record ? 1 : 0);
        EXPECT_EQ(run.GameServices().Submissions(), c.record ? std::vector<long>{12345} : std::vector<long>{});
        EXPECT_EQ(run.Logged("Update Score Success"), c.record);
    }
}

// The local best must not depend on the service. First the player is signed out and nothing is
// submitted; then the player is signed in but the report fails. Both times the new best is stored.
TEST_F(ResultScene, RecordIsKeptWhenTheLeaderboardIsOutOfReach) {
    h.GameServices().SetSignInResult(false);  // the run's sign-in fails: signed out throughout
    Enter({900, 3, 0, 0, 0});
    ASSERT_TRUE(Finish());
    EXPECT_EQ(h.Prefs().GetInt("BestScore"), 900);
    EXPECT_TRUE(h.GameServices().Submissions().empty());

    Harness failing;
    SignIn();
    failing.GameServices().FailNextScoreReport();
    PlayManager::Instance()->score = 901;
    failing.LoadScene("4_Result");
    ASSERT_TRUE(failing.RunUntil(Offered, 10.0f));
    failing.Run(0.2f);
    EXPECT_TRUE(failing.Logged("Update Score Fail"));
    EXPECT_EQ(failing.Prefs().GetInt("BestScore"), 901);
}

TEST_F(ResultScene, BackKeyWaitsForTheSequenceThenGoesHome) {
    Enter({4000, 20, 5, 0, 0});
    h.Run(0.3f);
    // Pressed 0.3 s into the sequence, this key has no effect: half a second later the result is
    // still the scene.
    h.PressBack();
    h.Run(0.5f);
    EXPECT_TRUE(PlayFlow::InScene("4_Result"));
    ASSERT_TRUE(Finish());
    h.PressBack();
    EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));
}

TEST_F(ResultScene, InterstitialFollowsAboutOneResultInFour) {
    Enter({0, 1, 0, 0, 0});
    ASSERT_TRUE(Finish());
    // Entering the scene may have shown an advertisement already, so only those after this point
    // count.
    const int before = h.Ads().ShownCount("video");
    constexpr int kRolls = 400;
    for (int i = 0; i < kRolls; ++i) {
        Result()->SetADs();
        h.Frame();  // the advertisement ends before the next roll
    }
    const int shown = h.Ads().ShownCount("video") - before;
    // With 400 rolls the limits are 72 and 128 around an expected 100. That is a bit over three
    // standard deviations each way, wide enough for chance yet narrow enough to notice a different
    // rate.
    EXPECT_GT(shown, kRolls * 18 / 100);
    EXPECT_LT(shown, kRolls * 32 / 100);
    EXPECT_TRUE(GameData::RandomADs());
    EXPECT_EQ(h.Ads().ShownCount("rewardedVideo"), 0);
}

// Three tries in a row on one result: a video that isn't finished, one that isn't ready, and one
// watched to its end. Input is off while a video shows, so each way out has to turn it on again or
// the player would be stuck.
TEST_F(ResultScene, ReplayAfterAFinishedVideoResumesThisGameOtherwiseInputComesBack) {
    Enter({2222, 55, 3, 0, 0});
    ASSERT_TRUE(Finish());

    h.Ads().SetNextOutcome(1);
    Result()->ClickReplay();
    EXPECT_FALSE(TouchOn());
    h.Frame();
    EXPECT_TRUE(TouchOn());
    EXPECT_TRUE(PlayFlow::InScene("4_Result"));

    h.Ads().SetReady("rewardedVideo", false);
    Result()->ClickReplay();
    EXPECT_TRUE(TouchOn());
    EXPECT_TRUE(h.Logged("Rewarded video is not ready at the moment! Please try again later!"));

    h.Ads().SetReady("rewardedVideo", true);
    Result()->ClickReplay();
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_Play") && PlayDriver::AimOpen(); }, 5.0f));
    // The new play scene takes up the recorded game, turn 55 with 2222 points, instead of starting
    // from the first turn.
    EXPECT_EQ(CtrGame::instance()->turnCount, 55);
    EXPECT_EQ(PlayManager::Instance()->score, 2222);
    EXPECT_TRUE(TouchOn());
}

}  // namespace
