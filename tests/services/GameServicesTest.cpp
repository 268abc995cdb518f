// Sign-in, leaderboard and achievements through the real scenes and the local provider.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "field/CtrGame.h"
#include "field/PlayDriver.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/GameServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "screens/CtrResult.h"
#include "screens/Panel_Leaderboard.h"
#include "screens/PlayFlow.h"
#include "screens/ShowLeaderboard.h"
#include "services/GDPSPlay.h"
#include "services/GPGSAuthetication.h"
#include "services/GPGSIds.h"
#include "services/GameServicesSync.h"
#include "shell/CommonUI.h"
#include "shell/GameManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

using State = GameServicesSync::AchievementState;

constexpr std::string_view kBoard = GPGSIds::leaderboard_leaderboard;

// Reports of one kind and id handed to the provider (failed ones included).
int Reports(GameServiceCall call, std::string_view id) {
    // Submissions is a running list, so a count taken later in a test includes earlier reports. A
    // second event that sends nothing leaves the count where it was, which is how the tests prove
    // "once".
    const auto& all = GameServices::Submissions();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [&](const GameServiceSubmission& s) { return s.call == call && s.id == id; }));
}

int AchievementReports(std::string_view id) { return Reports(GameServiceCall::ReportProgress, id); }

// Counts the components of type T in both the active and the persistent scene, because an object
// that outlives scene changes is not among the active scene's roots. Either scene may be null and
// is then skipped.
template <class T>
int LiveComponents() {
    int count = 0;
    std::vector<T*> found;
    for (Scene* scene : {ActiveScene(), PersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->roots()) {
            // Emptied for each root because the count below runs over the whole vector; entries
            // left from an earlier root would be counted again.
            found.clear();
            root->GetComponentsInChildren<T>(found, true);
            // Components on objects already marked destroyed are left out, so one that is on its
            // way out does not pass for a duplicate.
            count += static_cast<int>(
                std::count_if(found.begin(), found.end(), [](T* t) { return !t->gameObject()->destroyed(); }));
        }
    }
    return count;
}

// The home screen of a player with a nickname, menu faded in and the sign-ins answered.
void EnterHome(Harness& h) {
    // The name must be stored before the scene loads, so that home starts with one. It is filled
    // in only when empty, so a name set earlier by a test or visit stays.
    if (h.Prefs().GetString("NickName").empty()) h.Prefs().SetString("NickName", "Tester");
    h.LoadScene("2_Home");
    h.Run(0.6f);
}

// Home, then one real game from the play button to its result, declining the continue.
void PlayOneGame(Harness& h) {
    // A failed ASSERT in a helper returns from the helper alone, not from the calling test, and
    // needs a void function. Callers that depend on the outcome therefore check again, for example
    // that the best is above 0.
    ASSERT_TRUE(PlayFlow::InScene("2_Home"));
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_Play") && PlayDriver::AimOpen(); }, 5.0f));
    // Real volleys until one has scored, so the game ends with a best above 0.
    for (const float angle : {8.0f, -20.0f, 30.0f, -35.0f, 15.0f, -8.0f}) {
        ASSERT_TRUE(PlayDriver::PlayTurn(h, angle));
        // One scoring turn is enough, so the remaining angles are left unplayed; if all six score
        // nothing, the assertion after the loop stops the helper.
        if (PlayManager::Existing()->score > 0) break;
    }
    ASSERT_GT(PlayManager::Existing()->score, 0);
    ASSERT_TRUE(PlayFlow::LoseGame(h));
    ASSERT_TRUE(PlayFlow::ContinueOffered());
    h.Run(1.8f);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/BtnNoThanks"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 5.0f));
    // Being in the result scene is not enough: the result must also be offered before a caller can
    // go on to tap its home button.
    ASSERT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
    h.Run(0.2f);
}

// The result's home button, then the menu faded in.
void GoHome(Harness& h) {
    ASSERT_TRUE(h.Tap("Canvas/Home"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));
    h.Run(0.6f);
}

// Starts each test on the home screen with the sign-in refused. The refusal has to be set before
// EnterHome, since home signs in as it starts. A test that wants a working service switches the
// answer afterwards and asks for a new sign-in.
class SignedOutHome : public ::testing::Test {
protected:
    void SetUp() override {
        h.GameServices().SetSignInResult(false);
        EnterHome(h);
        ASSERT_FALSE(GameServices::IsAuthenticated());
        manager = PlayManager::Existing();
        ASSERT_NE(manager, nullptr);
    }
    // The shown counts and the submissions add up over the test, so this also catches a sheet that
    // opened and closed again, and a report that was tried but failed.
    bool NothingShownOrSent() const {
        return GameServices::LeaderboardShownCount() == 0 && GameServices::AchievementsShownCount() == 0 &&
               !GameServices::isShowingUI() && GameServices::Submissions().empty();
    }
    // The tests read the toast's visibility from its height: kToastHiddenY while hidden, about 0
    // once it has slid in.
    float ToastY() const { return manager->commonUI->toast->anchoredPosition.y; }

    Harness h;
    PlayManager* manager = nullptr;
};

}  // namespace

TEST_F(SignedOutHome, LeaderboardControlsDoNothingVisibleAndLogInToastsTheFailure) {
    // Gives the score controls something to send; the same 4321 must turn up below as the pending
    // best.
    h.Prefs().SetInt("BestScore", 4321);
    ASSERT_TRUE(h.Tap("Canvas/Home/Leaderboard"));
    ASSERT_TRUE(h.Tap("Canvas/Home/Achievements"));
    GDPSPlay* services = GDPSPlay::instance();
    ASSERT_NE(services, nullptr);
    services->ShowLeaderboard();
    services->ShowAchievements();
    services->AddScoreToLeaderboard();
    // UnlockAchievement takes no argument; the achievement is chosen through this field, so it has
    // to be set first.
    services->achievementID = std::string(GPGSIds::achievement_turn_50);
    services->UnlockAchievement();
    auto* board = CreateObject("ShowLeaderboard")->AddComponent<ShowLeaderboard>();
    board->ShowLeaderboardUI();
    board->OnAddScoreToLeaderBorad();
    manager->ShowLeaderboardUI();
    // Leaves time for refused sign-ins to be answered and for a toast to move, so the checks below
    // do not pass merely because they came too early.
    h.Run(0.5f);
    EXPECT_TRUE(NothingShownOrSent());
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHiddenY) << "no toast from the leaderboard controls";
    EXPECT_FALSE(h.Logged("Update Score Success"));
    // What was asked for is kept for later, not lost.
    EXPECT_EQ(GameServicesSync::PendingBest(kBoard), 4321);
    EXPECT_EQ(GameServicesSync::State(GPGSIds::achievement_turn_50), State::Pending);

    // The sign-in is still refused here. Unlike the controls above, an explicit log-in must tell
    // the player that it failed.
    GameManager::Instance()->LogIN();
    h.Run(0.3f);
    EXPECT_EQ(manager->commonUI->textToast->text, "Failed to authenticate");
    EXPECT_NEAR(ToastY(), 0.0f, 0.5f);
    EXPECT_FALSE(h.Logged("Success to authenticate"));
    EXPECT_TRUE(NothingShownOrSent());
}

TEST_F(SignedOutHome, LogInSucceedsOnceTheServiceAnswersAndSaysSoWhenAlreadyIn) {
    // Changing the answer does not sign anyone in by itself; the LogIN call after it makes the new
    // attempt, and one frame lets the answer arrive.
    h.GameServices().SetSignInResult(true);
    GameManager::Instance()->LogIN();
    h.Frame();
    EXPECT_TRUE(h.Logged("Success to authenticate"));
    EXPECT_TRUE(GameServices::IsAuthenticated());
    GameManager::Instance()->LogIN();
    // No frame runs between the second LogIN and this check, so the "already in" line must be
    // logged within the call itself.
    EXPECT_TRUE(h.Logged("Success to true"));
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHiddenY);
}

TEST_F(SignedOutHome, LeaderboardOpensOnlyAfterASuccessfulSignIn) {
    for (const bool viaButton : {false, true}) {
        SCOPED_TRACE(viaButton ? "home button" : "PlayManager.ShowLeaderboardUI");
        // The first pass ends signed in, so each pass signs out again to test the wait for the
        // answer.
        GameServices::SignOut();
        // The count carries over between passes, and each pass opens the board twice: 0 to 2 in
        // the first, 2 to 4 in the second. The expectations are therefore relative to this
        // starting value.
        const int shown = GameServices::LeaderboardShownCount();
        h.GameServices().SetSignInResult(true);
        if (viaButton) {
            // Pressed and released by hand so that this code runs no frame between the release and
            // the check that nothing has opened yet.
            h.PointerDown(h.ScreenPointOf(h.Find("Canvas/Home/Leaderboard")));
            h.Frame();
            h.PointerUp(h.ScreenPointOf(h.Find("Canvas/Home/Leaderboard")));
        } else {
            manager->ShowLeaderboardUI();
        }
        EXPECT_EQ(GameServices::LeaderboardShownCount(), shown) << "not before the sign-in has answered";
        h.Frame();
        h.Frame();
        EXPECT_TRUE(GameServices::IsAuthenticated());
        EXPECT_EQ(GameServices::LeaderboardShownCount(), shown + 1);
        // Signed in now: the next request opens it at once.
        manager->ShowLeaderboardUI();
        EXPECT_EQ(GameServices::LeaderboardShownCount(), shown + 2);
        // The sheet covers the menu: closed before the next way in.
        h.PressBack();
        h.Run(0.5f);
    }
}

TEST(GameServicesPlacement, HomeVisitsActivateOnceKeepOneRunObjectAndSignInEachTime) {
    Harness h;
    EnterHome(h);
    // EnterHome above was visit 1, so this loop makes three in all. Going through 3_Play makes
    // each one a fresh home start, hence three logged sign-ins but a single activation.
    for (int visit = 2; visit <= 3; ++visit) {
        h.LoadScene("3_Play");
        h.Run(0.1f);
        EnterHome(h);
    }
    EXPECT_EQ(LiveComponents<GDPSPlay>(), 1);
    // The surviving service object sits on the PlayManager's own object, which is why it is not
    // created anew with each home scene.
    EXPECT_EQ(GDPSPlay::instance()->gameObject(), PlayManager::Existing()->gameObject());
    EXPECT_EQ(h.LoggedCount("Game services activated"), 1);
    EXPECT_TRUE(GPGSAuthetication::platform);
    EXPECT_EQ(h.LoggedCount("Logged in siccessfully!"), 3) << "every home start signs in";
    EXPECT_EQ(LiveComponents<GPGSAuthetication>(), 1) << "the home one; none left from earlier visits";
}

TEST(GameServicesPlacement, FailedSignInsAtHomeAreLoggedAsWarningsAndTheGameGoesOn) {
    Harness h;
    // Must come before EnterHome, or the sign-in made at home's start would already have
    // succeeded.
    h.GameServices().SetSignInResult(false);
    EnterHome(h);
    EXPECT_TRUE(h.Logged("FAILED TO LOGIN :("));
    EXPECT_FALSE(GameServices::IsAuthenticated());
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_Play"); }, 5.0f));
}

TEST(GameServicesPlay, ANewBestFromARealGameReachesTheLeaderboardShownFromHome) {
    Harness h;
    EnterHome(h);
    ASSERT_TRUE(GameServices::IsAuthenticated());
    PlayOneGame(h);
    // The best is read from the profile and then compared with what the provider holds, so the
    // test covers the whole way from the game's end to the board.
    const int best = GameData::BestScore();
    ASSERT_GT(best, 0);
    EXPECT_EQ(GameServices::BestScore(kBoard), best);
    EXPECT_TRUE(h.Logged("Update Score Success"));
    EXPECT_EQ(GameServicesSync::PendingBest(kBoard), 0) << "nothing left pending once it is on the board";

    GoHome(h);
    ASSERT_TRUE(h.Tap("Canvas/Home/Leaderboard"));
    EXPECT_EQ(GameServices::LeaderboardShownCount(), 1);
    const std::vector<GameServiceRow> rows = GameServices::LeaderboardRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Best score");
    // The row holds display text, not a number, so the expected value goes through the same
    // thousands formatting.
    EXPECT_EQ(rows[0].value, Utility::ChangeThousandsSeparator(best));
    // The leaderboard sheet covers the menu and has to be closed before the achievements button
    // can be tapped.
    h.PressBack();
    h.Run(0.5f);
    ASSERT_TRUE(h.Tap("Canvas/Home/Achievements"));
    EXPECT_EQ(GameServices::AchievementsShownCount(), 1);
}

TEST(GameServicesPlay, AnAchievementIsReportedOnceWhenReached) {
    Harness h;
    EnterHome(h);
    PlayOneGame(h);
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_first_game), 1);
    EXPECT_DOUBLE_EQ(GameServices::Progress(GPGSIds::achievement_first_game), 100.0);
    EXPECT_EQ(GameServicesSync::State(GPGSIds::achievement_first_game), State::Reported);
    // The second game runs on the same harness and profile, so the Reported state from the first
    // is what must hold back another report.
    GoHome(h);
    PlayOneGame(h);
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_first_game), 1) << "a second game reports it no more";
}

TEST(GameServicesPlay, TurnMilestoneIsReportedAtTheTurnEndItIsReached) {
    Harness h;
    EnterHome(h);
    h.Prefs().SetInt("Save_Turn", 49);
    h.Prefs().SetInt("Save_Score", 0);
    // Needs the PlayManager that home has set up, and must be set before 3_Play loads so that the
    // game resumes from the saved turn. Starting at 49, a single played turn reaches the milestone
    // at 50.
    PlayManager::Existing()->isSaveGameStart = true;
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    ASSERT_EQ(CtrGame::instance()->turnCount, 49);
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_turn_50), 0);
    ASSERT_TRUE(PlayDriver::PlayTurn(h, 10.0f));
    ASSERT_EQ(CtrGame::instance()->turnCount, 50);
    h.Frame();
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_turn_50), 1);
    EXPECT_DOUBLE_EQ(GameServices::Progress(GPGSIds::achievement_turn_50), 100.0);
    // One turn past the milestone: the count must stay at 1, so a report is tied to reaching 50
    // and not to being beyond it.
    ASSERT_TRUE(PlayDriver::PlayTurn(h, -10.0f));
    h.Frame();
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_turn_50), 1);
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_turn_100), 0);
}

TEST(GameServicesPlay, BlocksMilestoneWaitsForTheTurnEndNotTheBreakingHit) {
    Harness h;
    // One short of the milestone, so the first block broken in this game makes 1000.
    h.Prefs().SetInt("CountBreakBricks", 999);
    EnterHome(h);
    h.LoadScene("3_Play");
    const PlayManager* manager = PlayManager::Existing();
    bool seenMidTurn = false;
    for (const float angle : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f, 45.0f, -45.0f}) {
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        if (manager->countBreakeBrick >= 1) break;
        PlayDriver::Fire(h, angle);
        // Stops at whichever comes first, a broken block or the end of the volley. If a block is
        // broken while the aim is still closed, the turn is in progress and the report must not
        // have been made yet.
        h.RunUntil([&] { return manager->countBreakeBrick >= 1 || PlayDriver::AimOpen(); }, 20.0f);
        if (manager->countBreakeBrick >= 1 && !PlayDriver::AimOpen()) {
            seenMidTurn = true;
            EXPECT_EQ(AchievementReports(GPGSIds::achievement_blocks_1000), 0) << "not on the contact";
        }
    }
    ASSERT_GE(manager->countBreakeBrick, 1) << "no volley broke a block";
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    h.Frame();
    // Guards the test itself: had the break been noticed only after the aim reopened, the mid-turn
    // check would have been skipped without a failure.
    EXPECT_TRUE(seenMidTurn);
    EXPECT_EQ(AchievementReports(GPGSIds::achievement_blocks_1000), 1);
}

TEST(GameServicesPending, WhatIsReachedSignedOutIsSentOnceAfterTheNextSignIn) {
    // Two ways to end up with unsent results: no sign-in at all, or a sign-in that works while the
    // reports fail. Both must leave the same pending state and recover in the same way.
    struct Case {
        const char* what;
        bool signInWorks;
        bool failReports;
    };
    for (const Case c : {Case{"signed out", false, false}, Case{"reports failed", true, true}}) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.GameServices().SetSignInResult(c.signInWorks);
        EnterHome(h);
        ASSERT_EQ(GameServices::IsAuthenticated(), c.signInWorks);
        if (c.failReports) {
            // Scripted after the home sign-in and before the game, with five failures for each
            // kind of call, so that repeated attempts during the game fail as well.
            GameServices::Script().FailNext(GameServiceCall::ReportScore, 5);
            GameServices::Script().FailNext(GameServiceCall::ReportProgress, 5);
        }
        PlayOneGame(h);
        const int best = GameData::BestScore();
        ASSERT_GT(best, 0);
        EXPECT_EQ(GameServices::BestScore(kBoard), 0);
        EXPECT_EQ(GameServicesSync::PendingBest(kBoard), best) << "the profile keeps the unsent best";
        EXPECT_EQ(GameServicesSync::State(GPGSIds::achievement_first_game), State::Pending);

        // The player quits; the next run signs in when home starts (twice: the run object and home).
        h.Restart();
        h.GameServices().SetSignInResult(true);
        EnterHome(h);
        ASSERT_TRUE(GameServices::IsAuthenticated());
        EXPECT_EQ(GameServices::BestScore(kBoard), best);
        // Reports counts failed attempts too, so a count of 1 covers just the run since the
        // restart, not the failures scripted before it.
        EXPECT_EQ(Reports(GameServiceCall::ReportScore, kBoard), 1) << "sent once despite two sign-ins";
        EXPECT_EQ(AchievementReports(GPGSIds::achievement_first_game), 1);
        EXPECT_DOUBLE_EQ(GameServices::Progress(GPGSIds::achievement_first_game), 100.0);
        EXPECT_EQ(GameServicesSync::PendingBest(kBoard), 0);
        EXPECT_EQ(GameServicesSync::State(GPGSIds::achievement_first_game), State::Reported);

        // Nothing pending any more: a later sign-in sends nothing.
        h.LoadScene("3_Play");
        EnterHome(h);
        // The two are one score and one achievement, both sent at the first sign-in after the
        // restart.
        EXPECT_EQ(GameServices::Submissions().size(), 2u);
    }
}

TEST(GameServicesControls, ScoreControlLogsTheOutcomeAndAFailedReportStaysPending) {
    // Each row pairs the log line with where the 2500 must end up: on the board with nothing
    // pending, or pending with the board still at 0.
    const struct {
        bool fail;
        const char* line;
        long onBoard;
        int pending;
    } cases[] = {{false, "Update Score Success", 2500, 0}, {true, "Update Score Fail", 0, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        EnterHome(h);
        ASSERT_TRUE(GameServices::IsAuthenticated());
        // Stored after home has signed in, so the report under test comes from the control and not
        // from the sign-in.
        h.Prefs().SetInt("BestScore", 2500);
        if (c.fail) h.GameServices().FailNextScoreReport();
        CreateObject("ShowLeaderboard")->AddComponent<ShowLeaderboard>()->OnAddScoreToLeaderBorad();
        h.Frame();
        EXPECT_TRUE(h.Logged(c.line));
        EXPECT_EQ(GameServices::BestScore(kBoard), c.onBoard);
        EXPECT_EQ(GameServicesSync::PendingBest(kBoard), c.pending);
    }
}

TEST(GameServicesPending, ADamagedPendingBestAboveTheStoredBestSendsOnlyTheStoredBest) {
    Harness h;
    h.Prefs().SetInt("BestScore", 500);
    // Both values must be in the profile before home starts, because its sign-in sends what is
    // pending. The smaller one wins: of 999999 pending and 500 stored, 500 reaches the board and
    // the pending entry is cleared.
    h.Prefs().SetInt(GameServicesSync::KeyPendingBest(kBoard), 999999);
    EnterHome(h);
    EXPECT_EQ(GameServices::BestScore(kBoard), 500);
    EXPECT_EQ(h.LoggedCount("Pending best 999999 is above the stored best 500"), 1);
    EXPECT_EQ(GameServicesSync::PendingBest(kBoard), 0);
}

TEST(GameServicesPanel, ToggleShowsAndHidesItsPanelAndIgnoresAMissingOne) {
    Harness h;
    h.LoadScene("2_Home");
    GameObject* holder = CreateObject("Toggle");
    auto* toggle = holder->AddComponent<Panel_Leaderboard>();
    toggle->OpenPanel();  // unset: nothing happens
    GameObject* panel = CreateObject("Panel");
    // Starts hidden, so the first OpenPanel has to show the panel and the second has to hide it
    // again.
    panel->SetActive(false);
    toggle->PanelLeaderboard = panel;
    toggle->OpenPanel();
    EXPECT_TRUE(panel->activeSelf());
    toggle->OpenPanel();
    EXPECT_FALSE(panel->activeSelf());
}
