/*
 * Checks the result screen from the numbers a finished game hands over to the buttons that leave
 * it. A test puts score, turn and counts into PlayManager, loads the result scene, and runs frames
 * until the entrance is over. Coins, experience and records are stored as the scene opens while
 * bar, labels and buttons catch up later, so stored values and the picture are checked apart.
 * Cases that need a new profile make a harness of their own. The level arithmetic is also tested
 * without a scene, and the last test kills a child process to see that the stored outcome is never
 * split.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "screens/CtrResult.h"
#include "screens/PlayFlow.h"
#include "screens/StoredProfile.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "support/TestDir.h"

namespace {

// What the play scene hands to the result.
class ResultScene : public ::testing::Test {
protected:
    Harness h;

    // The values have to be in PlayManager before the scene loads, because the result grants and
    // stores its rewards while opening.
    void Enter(const Game& game) {
        PlayManager* manager = PlayManager::Instance();
        manager->score = game.score;
        manager->turn = game.turn;
        manager->countBreakeBrick = game.broken;
        manager->countLuckyBonus = game.lucky;
        manager->countAllClear = game.allClear;
        h.LoadScene("4_Result");
    }
    // Searched for at each call and not kept, so a change of scene leaves no stale pointer here.
    // Offered() allows for finding none.
    static CtrResult* Result() { return FindObjectOfType<CtrResult>(true); }
    static float Scale(const GameObject* object) { return object->transform()->localScale().x; }
    // The sequence is over when isShow has dropped and both buttons stand at full size. The
    // comparison with 1.0f is exact, so an entrance that ended only near 1 would never count as
    // finished.
    static bool Offered() {
        const CtrResult* result = Result();
        return result && !result->isShow && Scale(result->buttonHome) == 1.0f && Scale(result->buttonPlay) == 1.0f;
    }
    bool Finish(float maxSeconds = 10.0f) { return h.RunUntil(Offered, maxSeconds); }
    int Count(std::string_view clip) const { return h.PlayCount(clip); }
    // Works on the game services of the current run, so it is called after the harness of a case
    // is made and before its result scene loads.
    static void SignIn() {
        GameServices::Activate();
        GameServices::Authenticate({});
    }
    // Touch is blocked by switching the event system's object off, so its active flag tells
    // whether taps can arrive.
    static bool TouchOn() {
        const PlayManager* manager = PlayManager::Existing();
        return manager && manager->commonUI && manager->commonUI->eventSystem->activeSelf();
    }
};

TEST_F(ResultScene, RewardsFollowTurnScoreAndBonusesOnlyWhenABlockBroke) {
    struct Case {
        const char* what;
        Game game;
        const char* expLine;
        int coins;
    };
    // The last two games differ only in the blocks broken, 4 against 0, so that number alone
    // decides between 12 coins with 61.8 EXP and nothing at all.
    const Case cases[] = {
        {"bonuses", {10000, 50, 30, 2, 1}, "addexp : 627", 85},
        {"plain game, 12.69 coins truncate", {345, 12, 4, 0, 0}, "addexp : 61.8", 12},
        {"no block broken", {345, 12, 0, 0, 0}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case keeps coins, level and log lines of one case out of the next.
        Harness run;
        // Starting from 100 tells adding from overwriting: the first case must end at 185 coins,
        // not at 85.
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
            EXPECT_EQ(run.LoggedCount("addexp"), 0);
            EXPECT_EQ(Scale(result->coinObject), 0.0f);
            // The second argument is what comes back when nothing is stored, so an untouched
            // profile passes as level 1.
            EXPECT_EQ(run.Prefs().GetInt("PlayerLevel", 1), 1);
            EXPECT_EQ(run.Prefs().GetFloat("PlayerExp"), 0.0f);
        }
        // The game is recorded as the one a replay resumes.
        EXPECT_EQ(run.Prefs().GetInt("Save_Score"), c.game.score);
        EXPECT_EQ(run.Prefs().GetInt("Save_Turn"), c.game.turn);
        // Counted for a game without a broken block too: the reward depends on blocks, the record
        // of the game does not.
        EXPECT_EQ(run.Prefs().GetInt("CountPlay"), 1);
        EXPECT_EQ(result->textTurn->text, "Turn " + std::to_string(c.game.turn));
    }
}

TEST_F(ResultScene, LevelUpFillsTheBarThenCarriesTheRemainderIntoTheNextLevel) {
    // T 2, S 50: 10 EXP against the 1 EXP of level 1; no record to celebrate first.
    h.Prefs().SetInt("BestScore", 1000000);
    Enter({50, 2, 1, 0, 0});
    CtrResult* result = Result();
    // The whole grant is stored when the result opens; the bar only catches up with it.
    EXPECT_EQ(h.Prefs().GetInt("PlayerLevel", 1), 2);
    // Level 1 needs 1 EXP, so 10 less 1 leaves 9 toward level 2.
    EXPECT_FLOAT_EQ(h.Prefs().GetFloat("PlayerExp"), 9.0f);
    ASSERT_TRUE(h.RunUntil([result] { return result->sliderAnim; }, 2.0f));
    h.Run(0.25f);  // half of the 0.5 s fill
    // The label still says 1 although level 2 is already stored; it changes when the fill reaches
    // the end of the bar.
    EXPECT_EQ(result->textLv->text, "1");
    EXPECT_NEAR(result->slideExpBar->value(), 0.5f, 0.1f);

    ASSERT_TRUE(h.RunUntil([result] { return result->textLv->text == "2"; }, 1.0f));
    EXPECT_EQ(Count("sound_result_sfx_levelup"), 1);
    EXPECT_TRUE(result->levelupText->gameObject()->activeSelf());
    ASSERT_TRUE(Finish());
    EXPECT_FLOAT_EQ(h.Prefs().GetFloat("PlayerExp"), 9.0f);
    // The bar shows the share of the new level: 9 of the 5,002 that level 2 needs, about 0.0018.
    EXPECT_NEAR(result->slideExpBar->value(), 9.0f / 5002.0f, 1e-6f);
    EXPECT_FALSE(result->sliderAnim);
}

TEST_F(ResultScene, RemainderOfZeroEndsTheChainAndABusyBarRefusesMore) {
    // No block broken means no reward, so the bar is idle and the player is at level 1 with no EXP
    // when GetExp is called by hand.
    Enter({0, 1, 0, 0, 0});
    ASSERT_TRUE(Finish());
    CtrResult* result = Result();
    result->GetExp(1.0f);  // exactly level 1's need
    // Comes while the first fill is running and has to be dropped. Had it been added, 500 EXP
    // would be left over below instead of 0.
    result->GetExp(500.0f);
    ASSERT_TRUE(h.RunUntil([result] { return !result->sliderAnim; }, 2.0f));
    h.Run(0.1f);
    EXPECT_EQ(GameData::PlayerLevel(), 2);
    EXPECT_EQ(GameData::PlayerExp(), 0.0f);
    EXPECT_FALSE(result->isExpAnimation);
    EXPECT_EQ(result->slideExpBar->value(), 0.0f);
}

TEST_F(ResultScene, GuardsRaisedByTheSceneStillLetTheRewardsAndButtonsThrough) {
    PlayManager* manager = PlayManager::Instance();
    manager->score = 345;
    manager->turn = 12;
    manager->countBreakeBrick = 2;
    GameObject* object = CreateObject("CtrResult");
    // Kept inactive so that the guards can be set before the component starts; switching the
    // object on then runs its start with both flags already raised.
    object->SetActive(false);
    auto* result = object->AddComponent<CtrResult>();
    result->sliderAnim = true;
    result->isExpAnimation = true;
    object->SetActive(true);
    h.Frame();
    // Makes sure that the sequence really began. Otherwise the wait for isShow to drop would pass
    // at once and prove nothing.
    ASSERT_TRUE(result->isShow);
    ASSERT_TRUE(h.RunUntil([result] { return !result->isShow; }, 10.0f));
    EXPECT_TRUE(h.Logged("addexp : 61.8"));
    EXPECT_EQ(GameData::PlayerLevel(), 2);
    EXPECT_EQ(h.Prefs().GetInt("Coin"), 12);
}

TEST_F(ResultScene, OnlyAHigherScoreIsANewBestAndItIsStoredAndSubmittedOnce) {
    struct Case {
        int best;
        int score;
        bool record;
    };
    // A score equal to the best is no record. The first case sits exactly on that edge with 500
    // against 500.
    for (const Case c : {Case{500, 500, false}, Case{500, 12345, true}}) {
        SCOPED_TRACE(c.score);
        Harness run;
        SignIn();
        run.Prefs().SetInt("BestScore", c.best);
        // A best turn that differs from the game's 33 shows that the turn is replaced together
        // with the score, or not at all.
        run.Prefs().SetInt("BestTurn", 7);
        PlayManager* manager = PlayManager::Instance();
        manager->score = c.score;
        manager->turn = 33;
        run.LoadScene("4_Result");
        ASSERT_TRUE(run.RunUntil(Offered, 10.0f));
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

TEST_F(ResultScene, RecordIsKeptWhenTheLeaderboardIsOutOfReach) {
    h.GameServices().SetSignInResult(false);  // the run's sign-in fails: signed out throughout
    // Nothing is stored as best yet, so 900 is a record, and it counts although no block was
    // broken.
    Enter({900, 3, 0, 0, 0});
    ASSERT_TRUE(Finish());
    EXPECT_EQ(h.Prefs().GetInt("BestScore"), 900);
    EXPECT_TRUE(h.GameServices().Submissions().empty());

    Harness failing;
    SignIn();
    // Set after signing in and before the result loads, so that it meets the report of this
    // record. The best must be stored whatever the leaderboard answers.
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
    // Comes in the middle of the count-up. The half second after it shows that the key is dropped
    // and not kept for later, since the scene would otherwise have changed.
    h.PressBack();
    h.Run(0.5f);
    EXPECT_TRUE(PlayFlow::InScene("4_Result"));
    ASSERT_TRUE(Finish());
    h.PressBack();
    EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));
}

TEST_F(ResultScene, ButtonsTakeTapsOnlyOnceTheirEntranceHasEnded) {
    struct Case {
        const char* button;
        // A replay's video finishes (the default outcome), so a replay tap that lands also leaves.
        const char* leadsTo;
    };
    for (const Case c :
         {Case{"Canvas/Home", "2_Home"}, Case{"Canvas/Play", "3_Play"}, Case{"Canvas/Play/Replay", "3_Play"}}) {
        SCOPED_TRACE(c.button);
        h.Restart();
        Enter({4000, 20, 5, 1, 0});
        const CtrResult* result = Result();
        GameObject* button = h.Find(c.button);
        ASSERT_NE(button, nullptr);
        // Where the button will stand: taps there through the count-up and the button's own pop.
        const Vector2 point = h.ScreenPointOf(button);
        // The replay button is a child of the play button and grows with it, so the scale of
        // buttonPlay tells when either of them has arrived.
        const GameObject* entering =
            std::string_view(c.button) == "Canvas/Home" ? result->buttonHome : result->buttonPlay;
        int taps = 0;
        // Each pass is a full tap over two frames. The limit of 10 s ends the loop if the button
        // never reaches its size.
        while (Scale(entering) < 1.0f && h.elapsed() < 10.0) {
            h.PointerDown(point);
            h.Frame();
            h.PointerUp(point);
            h.Frame();
            ++taps;
            ASSERT_TRUE(PlayFlow::InScene("4_Result")) << "a tap " << h.elapsed() << " s in left the result";
        }
        // More than 30 taps, which is over 60 frames, show that the entrance was really covered; a
        // button that stood there at once would have made the loop pass untested.
        EXPECT_GT(taps, 30);
        ASSERT_TRUE(Finish());
        h.Run(0.05f);
        ASSERT_TRUE(h.Tap(c.button));
        EXPECT_TRUE(h.RunUntil([&c] { return PlayFlow::InScene(c.leadsTo); }, 5.0f));
    }
}

TEST_F(ResultScene, LevelUpHasItsMomentASoundTheBadgeGrowingAndABurst) {
    h.Prefs().SetInt("PlayerLevel", 1);
    h.Prefs().SetFloat("PlayerExp", 0.0f);
    // Starts at level 1 with no EXP, so this game is sure to bring a level-up.
    Enter({12345, 60, 30, 2, 1});
    const CtrResult* result = Result();
    ASSERT_NE(result->levelBadge, nullptr);
    ASSERT_EQ(result->levelSparks.size(), static_cast<size_t>(CtrResult::kLevelSparks));
    ASSERT_TRUE(h.RunUntil([this] { return Count("sound_result_sfx_levelup") >= 1; }, 5.0f));
    EXPECT_EQ(h.Prefs().GetInt("PlayerLevel"), 2);

    // The badge swells and the sparks fly out from it...
    float largest = 0.0f;
    float farthest = 0.0f;
    // Swelling and flying out come and go within a few frames, so the largest values are collected
    // frame by frame instead of being read once at the end.
    for (int i = 0; i < 12; ++i) {
        h.Frame();
        largest = std::max(largest, Scale(result->levelBadge));
        for (const Image* spark : result->levelSparks)
            farthest = std::max(farthest, spark->GetComponent<RectTransform>()->anchoredPosition.magnitude());
    }
    EXPECT_GT(largest, 1.25f);
    EXPECT_GT(farthest, 100.0f);
    // ...then the badge settles at its size and the sparks are gone.
    h.Run(0.6f);
    EXPECT_NEAR(Scale(result->levelBadge), 1.0f, 1e-3f);
    for (const Image* spark : result->levelSparks) EXPECT_FALSE(spark->gameObject()->activeSelf());
    // One sound per level gained, also when the grant chains several.
    ASSERT_TRUE(Finish());
    // The run began at level 1, so the levels gained are the stored level less one.
    EXPECT_EQ(Count("sound_result_sfx_levelup"), h.Prefs().GetInt("PlayerLevel") - 1);
}

TEST_F(ResultScene, InterstitialFollowsAboutOneResultInFour) {
    Enter({0, 1, 0, 0, 0});
    ASSERT_TRUE(Finish());
    // The result may have shown an advertisement by itself while opening, so what was there before
    // the rolls is taken off.
    const int before = h.Ads().ShownCount("video");
    constexpr int kRolls = 400;
    for (int i = 0; i < kRolls; ++i) {
        Result()->SetADs();
        h.Frame();  // the advertisement ends before the next roll
    }
    const int shown = h.Ads().ShownCount("video") - before;
    // 18 and 32 percent of 400 are 72 and 128, around the 100 expected from one in four. The usual
    // spread of such a count is about 8.7, so the band leaves more than three times that on either
    // side.
    EXPECT_GT(shown, kRolls * 18 / 100);
    EXPECT_LT(shown, kRolls * 32 / 100);
    EXPECT_TRUE(GameData::RandomADs());
    EXPECT_EQ(h.Ads().ShownCount("rewardedVideo"), 0);
}

TEST_F(ResultScene, ReplayAfterAFinishedVideoResumesThisGameOtherwiseInputComesBack) {
    Enter({2222, 55, 3, 0, 0});
    ASSERT_TRUE(Finish());

    // With this outcome the replay is not earned: input is off while the video shows, comes back a
    // frame later, and the result stays.
    h.Ads().SetNextOutcome(1);
    Result()->ClickReplay();
    EXPECT_FALSE(TouchOn());
    h.Frame();
    EXPECT_TRUE(TouchOn());
    EXPECT_TRUE(PlayFlow::InScene("4_Result"));

    // With no video ready the click must not leave input blocked, so touch is checked at once,
    // without a frame in between.
    h.Ads().SetReady("rewardedVideo", false);
    Result()->ClickReplay();
    EXPECT_TRUE(TouchOn());
    EXPECT_TRUE(h.Logged("Rewarded video is not ready at the moment! Please try again later!"));

    h.Ads().SetReady("rewardedVideo", true);
    Result()->ClickReplay();
    // Waits for the aim as well as for the scene, so that the game is ready to play before its
    // turn and score are compared.
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_Play") && PlayDriver::AimOpen(); }, 5.0f));
    EXPECT_EQ(CtrGame::instance()->turnCount, 55);
    EXPECT_EQ(PlayManager::Instance()->score, 2222);
    EXPECT_TRUE(TouchOn());
}

TEST_F(ResultScene, AbsurdStoredProgressStillEndsInButtonsAndTheGrantSaturates) {
    struct Case {
        const char* what;
        float exp;
        int level;
        int coins;
        int expectLevel;
    };
    // Stored values only an edited profile holds; the grant is T 12, S 345 (61.8 EXP, 12 coins).
    const Case cases[] = {
        {"EXP 1e30", 1e30f, 3, 0, 3},
        {"level 928", 0.0f, 928, 0, 927},
        {"largest level", 5.0f, 2147483647, 0, 927},
        {"largest coin total", 0.0f, 1, 2147483647, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness run;
        run.Prefs().SetFloat("PlayerExp", c.exp);
        run.Prefs().SetInt("PlayerLevel", c.level);
        run.Prefs().SetInt("Coin", c.coins);
        PlayManager* manager = PlayManager::Instance();
        manager->score = 345;
        manager->turn = 12;
        manager->countBreakeBrick = 4;
        run.LoadScene("4_Result");
        ASSERT_TRUE(run.RunUntil(Offered, 10.0f)) << "the level-up chain never ended";
        EXPECT_EQ(run.Prefs().GetInt("PlayerLevel"), c.expectLevel);
        const float exp = run.Prefs().GetFloat("PlayerExp");
        // The stored EXP must fit the bar: not negative and not above the need of the current
        // level.
        EXPECT_TRUE(exp >= 0.0f && exp <= GameData::PlayerMaxExp()) << exp;
        EXPECT_EQ(run.Prefs().GetInt("Coin"), c.coins == 2147483647 ? 2147483647 : c.coins + 12);
        // Leaving the screen shows that the sequence ended in a state that still takes input.
        run.PressBack();
        EXPECT_TRUE(run.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));
    }
}

TEST_F(ResultScene, AHugeGrantJumpsToItsEndAfterAFewFills) {
    // The largest score and turn a game can hand over earn hundreds of levels.
    Enter({2147483647, 2147483647, 1, 0, 0});
    // The expected level comes from the same two functions without a scene, starting at level 1
    // with no EXP.
    const GameData::ExpChain stored = GameData::LevelChain(1, 0.0, CtrResult::ExpReward(2147483647, 2147483647, 0, 0));
    // Makes sure the grant is big enough to matter. At 0.5 s for a fill, more than 100 levels
    // would take over 50 s, so the 15 s allowed below can only be met by jumping ahead.
    EXPECT_GT(stored.levelUps, 100);
    EXPECT_EQ(GameData::PlayerLevel(), stored.level);
    EXPECT_EQ(h.Prefs().GetInt("Coin"), 2147483647);
    ASSERT_TRUE(Finish(15.0f));
    EXPECT_EQ(Result()->textLv->text, std::to_string(stored.level));
}

TEST(LevelChain, EndsWithinTheLevelsAndTakesEachNeedOff) {
    struct Case {
        int level;
        double exp;
        double gain;
        int level2;
        double exp2;
        int levelUps;
    };
    // At the top level EXP stops at the full need, so the bar ends full instead of starting a
    // level that does not exist.
    const double top = GameData::ExpNeed(GameData::kMaxLevel);
    // In the fourth row 5,000 held plus 15,005 gained make 20,005, exactly the needs of levels 2
    // and 3 (5,002 and 15,003), which leads to level 4 with nothing left. The last row shows that
    // a level below 1 is read as level 1.
    const Case cases[] = {
        {1, 0.0, 10.0, 2, 9.0, 1},                          // 1 for level 1, 9 left toward 5,002
        {1, 0.0, 1.0, 2, 0.0, 1},                           // exactly the need: nothing left over
        {1, 0.0, 0.5, 1, 0.5, 0},                           //
        {2, 5000.0, 5002.0 + 15003.0 - 5000.0, 4, 0.0, 2},  // two needs met exactly
        {1, 0.0, 1e30, GameData::kMaxLevel, top, GameData::kMaxLevel - 1},
        {GameData::kMaxLevel, 0.0, 1e12, GameData::kMaxLevel, top, 0},
        {-4, 0.0, 0.0, 1, 0.0, 0},
    };
    for (const Case& c : cases) {
        const GameData::ExpChain chain = GameData::LevelChain(c.level, c.exp, c.gain);
        EXPECT_EQ(chain.level, c.level2) << c.level << " + " << c.gain;
        EXPECT_DOUBLE_EQ(chain.exp, c.exp2) << c.level << " + " << c.gain;
        EXPECT_EQ(chain.levelUps, c.levelUps) << c.level << " + " << c.gain;
    }
}

// Child side: the game just ended; the result opens and plays on until the parent kills it.
[[noreturn]] void ShowResultUntilKilled(const std::filesystem::path& dir, const Game& game, int readyPipe) {
    // Ends the child by itself if the parent stops before killing it, since the loop at the end
    // has no exit of its own.
    alarm(30);
    // Opens the same folder that the parent filled before the fork, so the child plays on the
    // prepared profile.
    Harness run(Harness::Options{1, dir, 1080, 1920});
    PlayManager* manager = PlayManager::Instance();
    manager->score = game.score;
    manager->turn = game.turn;
    manager->countBreakeBrick = game.broken;
    manager->countLuckyBonus = game.lucky;
    manager->countAllClear = game.allClear;
    const char gameOver = 1;
    // The first byte says that the game is over and nothing of it is stored yet; the parent counts
    // its delay from here. _exit leaves without running the clean-up inherited from the test
    // process, and the codes 3 and 4 tell which write failed.
    if (::write(readyPipe, &gameOver, 1) != 1) ::_exit(3);
    run.LoadScene("4_Result");
    const char opened = 2;
    // Sent once the scene has loaded. The parent waits for it in round 0 to learn how long the
    // opening takes.
    if (::write(readyPipe, &opened, 1) != 1) ::_exit(4);
    for (;;) run.Frame();
}

// A kill at any moment after the game over leaves the whole outcome of the game or none of it.
TEST(ResultCrash, KillingTheGameLeavesTheWholeOutcomeOrNone) {
    const Game game{5000, 40, 20, 1, 1};
    StoredProfile before;
    before.coins = 1000;
    before.bestScore = 100;
    before.bestTurn = 3;
    before.exp = 0.5f;
    before.countPlay = 5;
    before.countBreakBricks = 100;
    const StoredProfile after = before.After(game);
    // A level-up is part of the outcome, so EXP, level, coins and records all have to change
    // together. It also makes before and after differ, which the counting below relies on.
    ASSERT_GT(after.level, before.level);

    // A fixed seed repeats the same row of draws, though the delays still stretch with the opening
    // time measured in round 0.
    std::mt19937 random(4242);
    // Round 0 measures how long the result takes to open on this machine (sanitizers are slow);
    // the other rounds kill at random moments up to about twice that.
    long openMicroseconds = 0;
    int whole = 0;
    int none = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto dir = TestDir("salvo-result-kill-", std::string("-").append(std::to_string(round)));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            // The block closes this harness before the fork, so the parent does not hold the
            // profile open while the child writes to it.
            Harness setup(Harness::Options{1, dir, 1080, 1920});
            before.Write(setup);
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Does not return, which keeps the child out of the parent's part of the loop.
            ShowResultUntilKilled(dir, game, ready[1]);
        }
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        // Waits at most 20 s, so a child that hangs or dies early fails the round instead of
        // blocking the test.
        ASSERT_EQ(::poll(&wait, 1, 20000), 1) << "the child never reached the game over";
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        // Round 0 is killed only after the result has opened, so it should find the whole outcome.
        if (round == 0) {
            const auto start = std::chrono::steady_clock::now();
            ASSERT_EQ(::poll(&wait, 1, 20000), 1) << "the result never opened";
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            openMicroseconds =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        } else {
            // Spread evenly on a log scale, so the first milliseconds (where the outcome is
            // written) get as many kills as the long tail after it.
            std::uniform_real_distribution<double> logDelay(
                std::log(100.0), std::log(2.0 * static_cast<double>(openMicroseconds) + 200.0));
            ::usleep(static_cast<useconds_t>(std::exp(logDelay(random))));
        }
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up its writing.
        // As an example of the delay before it, an opening of 50,000 microseconds gives delays
        // from 100 to 100,200, with about half of them under 3,200.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the folder while the profile
        // is read back.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ready[0]);  // only now: a child writing to a closed pipe would die of SIGPIPE
        // A child that left through _exit or by its alarm shows another status. Its profile would
        // say nothing about a kill, so the test stops there.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        {
            // A new harness on the same folder stands for the next start of the game, including
            // whatever it does to a profile left in the middle of a write.
            Harness later(Harness::Options{1, dir, 1080, 1920});
            const StoredProfile found = StoredProfile::Read(later);
            EXPECT_TRUE(found == before || found == after)
                << "found " << found << "\nbefore " << before << "\nafter " << after;
            // The two profiles differ, so a round adds to one of the counters at most, and to
            // neither if the outcome was split.
            whole += found == after ? 1 : 0;
            none += found == before ? 1 : 0;
        }
        std::filesystem::remove_all(dir);
    }
    // Otherwise every kill landed on the same side and the test proved little.
    EXPECT_GT(whole, 1);
    // Round 0 supplies one whole outcome by itself, so asking for more than one means that a
    // random kill came late enough too, while here at least one has to come before the outcome was
    // stored.
    EXPECT_GT(none, 0);
    std::cout << "kills leaving the whole outcome: " << whole << ", none of it: " << none << "\n";
}

}  // namespace
