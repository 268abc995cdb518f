/*
 * Drives the home screen through taps, drags and the back key, and checks what the player would
 * see, what is stored and which scene loads. Most tests share a fixture that enters home with a
 * stored nickname and finds the app manager first, then the home controller through it. Panels,
 * settings and popups animate, so tests run the clock between an action and the check of its end
 * state, and check in between where the middle of a fade matters. Starting a game shows in the
 * manager's loading flag before the scene itself changes.
 */
#include "screens/CtrHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "field/CtrGame.h"
#include "harness/Harness.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/system/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/Settings.h"
#include "screens/HomeFlow.h"
#include "screens/PanelRanking.h"
#include "screens/PanelStart.h"
#include "screens/PopupExit.h"
#include "services/SoundManager.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"
#include "support/ExpectedErrors.h"

namespace {

// The home screen of a player who already has a nickname, with the menu faded in.
class HomeTest : public ::testing::Test {
protected:
    // The manager has to be checked first because the controller is reached through it. The 0.6 s
    // gives the menu time to fade in, so tests begin with it ready for taps.
    void SetUp() override {
        EnterHomeNamed(h, 0.6f);
        manager = PlayManager::Existing();
        ASSERT_NE(manager, nullptr) << "the home controller brings the app manager up";
        home = dynamic_cast<CtrHome*>(manager->currentBase());
        ASSERT_NE(home, nullptr);
    }

    // A destroyed popup may still be found by name, so it is treated as closed. The popup is
    // looked up on each call, since closing and reopening makes a new one.
    PopupExit* ExitPopup() const {
        GameObject* popup = h.Find("Popup_Exit");
        return popup && !popup->destroyed() ? popup->GetComponent<PopupExit>() : nullptr;
    }

    // Clip names in the order they were played since the last ClearSounds.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const SoundPlayed& s : h.SoundsPlayed()) out.push_back(s.clip);
        return out;
    }

    // Alpha must be exactly 1, so a menu still fading does not count as shown, nor does one that
    // is visible but takes no taps.
    bool MenuShown() const {
        const CanvasGroup* menu = home->canvasGroupHome;
        return menu->gameObject()->activeSelf() && menu->alpha == 1.0f && menu->interactable;
    }

    bool StartPanelShown() const { return home->panelStart->gameObject()->activeSelf(); }

    // Back key, then enough frames for every layer to react (and a popup to be made).
    void Back() {
        h.PressBack();
        h.Frame();
        h.Frame();
    }

    Harness h;
    PlayManager* manager = nullptr;
    CtrHome* home = nullptr;
};

}  // namespace

// Uses its own harness instead of the fixture, because the profile values must be stored before
// the home scene loads and fills the card.
TEST(HomeStartTest, ShowsTheProfileCardAndTheCurrency) {
    Harness h;
    h.Prefs().SetString("NickName", "Quill");
    h.Prefs().SetInt("BestScore", 1234567);
    h.Prefs().SetInt("PlayerLevel", 12);
    h.Prefs().SetInt("Coin", 2500);
    h.LoadScene("2_Home");
    h.Frame();
    EXPECT_EQ(h.Find("Popup_InputName"), nullptr) << "a stored nickname skips the popup";
    h.Run(0.5f);
    EXPECT_EQ(h.Find("Canvas/Home/ProfileCard/NickName")->GetComponent<Text>()->text, "Quill");
    // The numbers are stored plain and grouped in threes for display: 1234567 becomes 1,234,567.
    EXPECT_EQ(h.Find("Canvas/Home/ProfileCard/Best")->GetComponent<Text>()->text, "1,234,567");
    EXPECT_EQ(h.Find("Canvas/Home/ProfileCard/Level")->GetComponent<Text>()->text, "Lv. 12");
    CoinGem* display = PlayManager::Existing()->commonUI->_CoinGem;
    EXPECT_TRUE(display->gameObject()->activeSelf());
    EXPECT_EQ(display->textCoin->text, "2,500");
    auto* home = h.Find("CtrHome")->GetComponent<CtrHome>();
    EXPECT_EQ(PlayManager::Existing()->currentBase(), home);
    EXPECT_FLOAT_EQ(home->canvasGroupHome->alpha, 1.0f);
    EXPECT_FALSE(home->settingObjHaptic->activeSelf()) << "the haptic row stays hidden on the home screen";
}

TEST_F(HomeTest, EveryMenuButtonShowsAndTheDailyRunSaysItNeedsTheServiceOffline) {
    for (const char* path : {"Canvas/Home/Ranking", "Canvas/Home/BallSkin", "Canvas/Home/Shop", "Canvas/Home/MyPage",
                             "Canvas/Home/Leaderboard", "Canvas/Home/Arcade"})
        EXPECT_TRUE(h.Find(path)->activeSelf()) << path;
    h.Frame();
    // No panel may be open at the start, otherwise the tap below would not reach the menu.
    EXPECT_EQ(manager->panelBase, nullptr);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(home->textDailyNote->gameObject()->activeSelf()) << "no service: the button says the run needs it";

    ASSERT_TRUE(h.Tap("Canvas/Home/Arcade"));
    h.Run(0.5f);
    EXPECT_EQ(manager->commonUI->textToast->text, CtrHome::kDailyNeedsServiceToast);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "2_Home") << "offline, the daily run does not start";
}

// Follows the swap at three moments: right after the tap, in the middle of the fade and at rest.
// It then does the same for the way back.
TEST_F(HomeTest, OpeningAPanelSwapsTheMenuOutAndTakesNoSecondTap) {
    PanelRanking* ranking = home->panelRanking;
    CanvasGroup* menu = home->canvasGroupHome;
    ASSERT_TRUE(h.Tap("Canvas/Home/Ranking"));
    EXPECT_TRUE(ranking->isOpen);
    EXPECT_EQ(manager->panelBase, ranking);
    EXPECT_FALSE(menu->interactable) << "the menu stops taking taps as soon as a panel starts opening";

    // Mid-fade the menu is part way out, growing; a tap on Play inside the fade does nothing.
    h.Run(0.05f);
    // At 0.05 s both values must lie strictly between their ends, which proves that the menu
    // animates instead of jumping.
    EXPECT_GT(menu->alpha, 0.0f);
    EXPECT_LT(menu->alpha, 1.0f);
    EXPECT_GT(menu->transform()->localScale().x, 1.0f);
    EXPECT_LT(menu->transform()->localScale().x, 1.15f);
    // The result of the tap is not asserted; what matters is that neither the start panel nor a
    // load follows.
    h.Tap("Canvas/Home/Play");
    EXPECT_FALSE(StartPanelShown());
    EXPECT_FALSE(manager->isLoadScene);

    h.Run(0.6f);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(ranking->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ranking->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(ranking->canvasGroup->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(manager->commonUI->_CoinGem->gameObject()->activeSelf()) << "the ranking hides the currency";

    // Closing runs the swap back: panel out first, then the menu in.
    ranking->Close();
    // Closing clears the manager's open panel at once, while the fade out is still to run.
    EXPECT_EQ(manager->panelBase, nullptr);
    h.Run(0.1f);
    EXPECT_LT(ranking->canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(menu->gameObject()->activeSelf()) << "the menu waits for the panel to leave";
    h.Run(0.7f);
    EXPECT_FALSE(ranking->gameObject()->activeSelf());
    EXPECT_TRUE(MenuShown());
    EXPECT_FLOAT_EQ(menu->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(manager->commonUI->_CoinGem->gameObject()->activeSelf());
}

TEST_F(HomeTest, StartPanelOffersTheSavedGameFromTurnFifty) {
    struct Case {
        int savedTurn;
        int savedScore;
        bool offered;
        int shownTurn;
        int shownScore;
    };
    for (const Case c : {Case{0, 0, false, 0, 0}, Case{49, 9000, false, 0, 0}, Case{50, 1001, true, 25, 500},
                         Case{51, 7, true, 25, 3}}) {
        SCOPED_TRACE("saved turn " + std::to_string(c.savedTurn));
        h.Prefs().SetInt("Save_Turn", c.savedTurn);
        h.Prefs().SetInt("Save_Score", c.savedScore);
        home->ClickPlay();
        h.Frame();
        EXPECT_EQ(StartPanelShown(), c.offered);
        EXPECT_EQ(manager->isLoadScene, !c.offered) << "below turn 50 a new game starts at once";
        if (!c.offered) break;  // the load runs: the rest of the table has been shown already
        EXPECT_EQ(h.Prefs().GetInt("Save_Turn"), c.shownTurn);
        EXPECT_EQ(h.Prefs().GetInt("Save_Score"), c.shownScore);
        EXPECT_EQ(home->panelStart->textTurnScore->text, "<size=18>TURN</size> " + std::to_string(c.shownTurn) +
                                                             " <size=18>SCORE</size> " + std::to_string(c.shownScore));
        h.Run(0.3f);
        EXPECT_FLOAT_EQ(home->panelStart->canvasGroup->alpha, 1.0f);
        EXPECT_FLOAT_EQ(home->canvasGroupHome->transform()->localScale().x, 0.9f) << "the menu shrinks behind it";
        home->panelStart->Close();
        h.Run(0.3f);
        EXPECT_FALSE(StartPanelShown());
        EXPECT_FLOAT_EQ(home->canvasGroupHome->transform()->localScale().x, 1.0f);
    }
}

// Each opening of the start panel halves what is stored, so the turn goes from 100 to 50 to 25 and
// the score from 4000 to 2000 to 1000. Closing the panel does not give the lost half back.
TEST_F(HomeTest, EachShowingHalvesTheSavedGameUntilANewGameStarts) {
    h.Prefs().SetInt("Save_Turn", 100);
    h.Prefs().SetInt("Save_Score", 4000);
    for (const int expected : {50, 25}) {
        ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
        EXPECT_TRUE(StartPanelShown());
        EXPECT_EQ(h.Prefs().GetInt("Save_Turn"), expected);
        h.Run(0.3f);
        ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Close"));
        // The panel must be gone and the menu back to taking taps before the next round presses
        // Play again.
        h.Run(0.5f);
        ASSERT_FALSE(StartPanelShown());
    }
    // A third press finds 25 turns, below the 50 needed for an offer, so it starts a new game and
    // the saved-game flag stays off.
    EXPECT_EQ(h.Prefs().GetInt("Save_Score"), 1000);
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    EXPECT_FALSE(StartPanelShown());
    EXPECT_TRUE(manager->isLoadScene) << "turn 25 is below the offer: a new game";
    EXPECT_FALSE(manager->isSaveGameStart);
}

// A rewarded video watched to its end turns the start panel's offer into a load of the saved game.
TEST_F(HomeTest, AFinishedVideoResumesTheSavedGame) {
    h.Prefs().SetInt("Save_Turn", 120);
    h.Prefs().SetInt("Save_Score", 9000);
    h.Ads().SetReady("rewardedVideo", true);
    // Outcome 2 stands for a finished video here; the next test uses 1 for a skipped one. It is
    // set before the tap because the tap is what asks for the video.
    h.Ads().SetNextOutcome(2);
    home->ClickPlay();
    h.Run(0.3f);
    h.ClearSounds();
    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Replay"));
    ASSERT_TRUE(h.RunUntil([&] { return manager->isLoadScene; }, 1.0f));
    EXPECT_TRUE(manager->isSaveGameStart);
    const std::vector<std::string> start = {"sound_home_btn_start", "sound_common_btn_in", "sound_play_sfx_in"};
    std::vector<std::string> clips = Clips();
    // Keeps only the last three clips, since the tap on the replay button may add sounds before
    // the start sequence: with five clips the first two are dropped. The min keeps the erase
    // inside the list when fewer than three were played, and the comparison then fails cleanly.
    clips.erase(clips.begin(), clips.end() - static_cast<long>(std::min(clips.size(), start.size())));
    EXPECT_EQ(clips, start);
    // The scene can carry the new name before its game controller exists, so both are awaited
    // before the turn count is read.
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "3_Play" && CtrGame::instance(); }, 3.0f));
    h.Frame();
    // The panel halved the saved 120 when it was shown, so the game starts at 60.
    EXPECT_EQ(CtrGame::instance()->turnCount, 60) << "the game resumes at the halved saved turn";
}

// The panel blocks repeated clicks while it waits for a video. Both ways of getting no reward must
// release that block, or the player would be stuck with a dead button.
TEST_F(HomeTest, NoVideoToComeLeavesTheStartPanelUsable) {
    // Turn 80 is high enough for the offer, so Play opens the panel instead of loading a game.
    h.Prefs().SetInt("Save_Turn", 80);
    home->ClickPlay();
    h.Run(0.3f);
    PanelStart* panel = home->panelStart;

    // Not ready: no outcome will ever arrive.
    h.Ads().SetReady("rewardedVideo", false);
    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Replay"));
    h.Run(0.2f);
    EXPECT_FALSE(panel->isClick);
    EXPECT_TRUE(StartPanelShown());
    EXPECT_FALSE(manager->isLoadScene);

    // Skipped: the panel stays, and can try again.
    h.Ads().SetReady("rewardedVideo", true);
    h.Ads().SetNextOutcome(1);
    // This second try also proves that the failed one before it left the button working.
    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Replay"));
    h.Run(0.2f);
    EXPECT_FALSE(panel->isClick);
    EXPECT_TRUE(StartPanelShown());
    EXPECT_FALSE(manager->isLoadScene);

    ASSERT_TRUE(h.Tap("Canvas/PanelStart/Popup/Close"));
    h.Run(0.4f);
    EXPECT_FALSE(StartPanelShown());
    EXPECT_TRUE(MenuShown());
}

TEST_F(HomeTest, PlayStartsANewGameThroughTheAppManager) {
    // Drops the sounds of entering home, so the whole list can be compared below, order included.
    h.ClearSounds();
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    EXPECT_TRUE(manager->isLoadScene) << "the load goes through PlayManager.LoadScene";
    const std::vector<std::string> expected = {"sound_home_btn_start", "sound_common_btn_in", "sound_play_sfx_in"};
    EXPECT_EQ(Clips(), expected);
    // A second tap while the load runs changes nothing.
    h.Tap("Canvas/Home/Play");
    // Waits for the loading flag to drop as well as for the name to change, since the manager's
    // state is checked right after.
    ASSERT_TRUE(h.RunUntil([&] { return SceneManager::ActiveSceneName() == "3_Play" && !manager->isLoadScene; }, 3.0f));
    EXPECT_EQ(manager->sceneType, SceneType::Play);
    EXPECT_FALSE(manager->isSaveGameStart);
    EXPECT_FALSE(manager->commonUI->_CoinGem->gameObject()->activeSelf()) << "the currency display leaves with home";
}

TEST_F(HomeTest, SettingsSlideUpWithTheLockScreenAndBack) {
    RectTransform* panel = home->panelSetting;
    // The closed and open heights are read from the controller, so the test holds when the layout
    // moves.
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, home->posCloseY);
    EXPECT_FALSE(home->lockScreen->activeSelf());

    ASSERT_TRUE(h.Tap("Canvas/Home/Settings"));
    // The state and the lock screen change in the same step as the tap, while the slide itself
    // takes until the run below has passed.
    EXPECT_TRUE(home->isOpenSetting);
    EXPECT_TRUE(home->lockScreen->activeSelf());
    h.Run(0.3f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, home->posOpenY);
    EXPECT_FLOAT_EQ(home->settingDim->color.a, 1.0f);
    EXPECT_TRUE(home->settingDim->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(home->canvasGroupHome->transform()->localScale().x, 0.9f);
    // The lock screen keeps the menu from reacting.
    h.Tap("Canvas/Home/Play");
    EXPECT_FALSE(manager->isLoadScene);

    ASSERT_TRUE(h.Tap("Canvas/PanelSetting/Close"));
    EXPECT_FALSE(home->isOpenSetting);
    EXPECT_FALSE(home->lockScreen->activeSelf());
    h.Run(0.3f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, home->posCloseY);
    EXPECT_FALSE(home->settingDim->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(home->canvasGroupHome->transform()->localScale().x, 1.0f);

    // Reopened at once after a close, the dim's pending hide does not take it away.
    home->Click_Settings();
    home->Click_Settings();
    home->Click_Settings();
    h.Run(0.3f);
    EXPECT_TRUE(home->isOpenSetting);
    EXPECT_TRUE(home->settingDim->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, home->posOpenY);
}

// Uses exact comparison, because a bar left at something like 0.003 would look empty while the
// music still played and the muted icon stayed hidden.
TEST_F(HomeTest, VolumeBarsDraggedPastTheEndsStoreExactlyZeroAndOne) {
    ASSERT_TRUE(h.Tap("Canvas/Home/Settings"));
    h.Run(0.3f);
    GameObject* bar = h.Find("Canvas/PanelSetting/MusicVolume/Bar");
    GameObject* muted = h.Find("Canvas/PanelSetting/MusicVolume/Icon/Muted");
    const Rect box = bar->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 middle = box.center();
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound->activeBGM, nullptr) << "the home music plays";

    h.PointerDown(middle);
    h.Frame();
    // The pointer goes 400 pixels beyond the bar's left edge, far enough that the value must be
    // clamped to come out as zero.
    h.PointerDrag({box.x - 400.0f, middle.y});
    h.Frame();
    h.PointerUp({box.x - 400.0f, middle.y});
    h.Frame();
    // The fallback of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(h.Prefs().GetFloat("VolumeMusic", -1.0f), 0.0f);
    EXPECT_TRUE(muted->activeSelf());
    EXPECT_EQ(sound->activeBGM->volume, 0.0f) << "the music follows the bar";

    // Pressing in the middle again starts a fresh drag, so the run to full volume does not depend
    // on where the first one ended.
    h.PointerDown(middle);
    h.Frame();
    h.PointerDrag({box.x + box.width + 400.0f, middle.y});
    h.Frame();
    h.PointerUp({box.x + box.width + 400.0f, middle.y});
    h.Frame();
    EXPECT_EQ(h.Prefs().GetFloat("VolumeMusic", -1.0f), 1.0f);
    EXPECT_FALSE(muted->activeSelf());
    EXPECT_EQ(sound->activeBGM->volume, 1.0f);
    // The fallback is 1 here, so the check holds whether the effect volume was never stored or is
    // still at full.
    EXPECT_EQ(h.Prefs().GetFloat("VolumeEffect", 1.0f), 1.0f) << "the other bar is untouched";
}

// Works down the layers one at a time: a panel, the settings, the start panel and finally the exit
// popup. After each press it checks that the layer closed and that the same press did not go on to
// open the exit popup.
TEST_F(HomeTest, OneBackPressClosesOneLayer) {
    // A panel open: only the panel closes.
    home->Click_Ranking();
    h.Run(0.6f);
    Back();
    EXPECT_FALSE(home->panelRanking->isOpen);
    EXPECT_TRUE(h.Logged("CloseBackey"));
    EXPECT_EQ(ExitPopup(), nullptr) << "the press that closed the panel must not also open the exit popup";
    // The menu has to be fully back before the next layer is opened, or the test would start that
    // layer in the middle of a swap.
    h.Run(0.7f);
    ASSERT_TRUE(MenuShown());

    // Settings open: back closes settings first.
    home->Click_Settings();
    h.Run(0.3f);
    Back();
    EXPECT_FALSE(home->isOpenSetting);
    EXPECT_EQ(ExitPopup(), nullptr);
    h.Run(0.3f);

    // Start panel up: back closes it.
    h.Prefs().SetInt("Save_Turn", 60);
    home->ClickPlay();
    h.Run(0.3f);
    Back();
    h.Run(0.3f);
    EXPECT_FALSE(StartPanelShown());
    EXPECT_EQ(ExitPopup(), nullptr);

    // Nothing open: the exit popup; inside it back closes it, and the next press opens it again.
    Back();
    ASSERT_NE(ExitPopup(), nullptr);
    EXPECT_TRUE(manager->isPopupOn);
    h.Run(0.3f);
    EXPECT_FLOAT_EQ(ExitPopup()->canvasGroup->alpha, 1.0f) << "faded in";
    Back();
    EXPECT_EQ(ExitPopup(), nullptr);
    EXPECT_FALSE(manager->isPopupOn);
    // The popup closed by the previous press must not leave the back key blocked, so this one has
    // to open a new popup.
    Back();
    EXPECT_NE(ExitPopup(), nullptr);
    ASSERT_TRUE(h.Tap("Popup_Exit/Popup/Stay"));
    h.Frame();
    EXPECT_EQ(ExitPopup(), nullptr);

    // With some other popup up, the back key belongs to that popup.
    manager->isPopupOn = true;
    Back();
    EXPECT_EQ(ExitPopup(), nullptr);
    manager->isPopupOn = false;
}

TEST_F(HomeTest, ExitPopupQuitsOnceAndLinksToTheOtherGames) {
    Back();
    h.Run(0.3f);
    ASSERT_NE(ExitPopup(), nullptr);
    // While the popup is up the menu behind it takes no taps.
    h.Tap("Canvas/Home/Play");
    EXPECT_FALSE(manager->isLoadScene);

    // The list of opened links outlives a single test, so it is emptied before the taps whose
    // links are compared.
    Application::ClearOpenedURLs();
    ASSERT_TRUE(h.Tap("Popup_Exit/Popup/OtherGame1"));
    ASSERT_TRUE(h.Tap("Popup_Exit/Popup/OtherGame2"));
    const std::vector<std::string> expected = {std::string(Settings::kOtherGameStoreUrl1),
                                               std::string(Settings::kOtherGameStoreUrl2)};
    EXPECT_EQ(Application::OpenedURLs(), expected);

    // Both calls go through one pointer with no frame between them, as a quick double press would.
    // The second must not ask to quit again.
    PopupExit* popup = ExitPopup();
    popup->Click_Okay();
    popup->Click_Okay();
    EXPECT_TRUE(Engine::quitRequested());
    int quits = 0;
    for (const std::string& line : h.LogLines())
        if (line.size() >= 4 && line.compare(line.size() - 4, 4, "Quit") == 0) ++quits;
    EXPECT_EQ(quits, 1);
}

// A web page cannot close its tab: there the exit popup offers only Stay, in the middle, and
// nothing ever asks the run to end.
TEST_F(HomeTest, WhereTheGameCannotQuitTheExitPopupOffersOnlyStay) {
    // The override is global, so it must be undone even when an ASSERT leaves the test early; the
    // destructor runs on every way out. Without it later tests would run as if the game could not
    // quit.
    struct Restore {
        ~Restore() { Application::OverrideCanQuit(std::nullopt); }
    } restore;
    Application::OverrideCanQuit(false);
    Back();
    h.Run(0.3f);
    ASSERT_NE(ExitPopup(), nullptr);
    EXPECT_EQ(h.Find("Popup_Exit/Popup/Quit"), nullptr);
    const GameObject* stay = h.Find("Popup_Exit/Popup/Stay");
    ASSERT_NE(stay, nullptr);
    EXPECT_FLOAT_EQ(stay->GetComponent<RectTransform>()->anchoredPosition.x, 0.0f);

    // Calls the handler directly, since there is no quit button to tap. It must close the popup
    // without asking the engine to stop.
    ExitPopup()->Click_Okay();
    h.Run(0.3f);
    EXPECT_FALSE(Engine::quitRequested());
    EXPECT_EQ(ExitPopup(), nullptr) << "an Okay that reaches it anyway closes the popup";
    EXPECT_TRUE(MenuShown());
}

// The first half checks that the three links open in the order they are tapped, the second that a
// refused link gives the player a message and a sound.
TEST_F(HomeTest, SettingsLinksReachThePlatformAndAFailedOneToasts) {
    home->Click_Settings();
    h.Run(0.3f);
    Application::ClearOpenedURLs();
    for (const char* path :
         {"Canvas/PanelSetting/Review", "Canvas/PanelSetting/OtherGames", "Canvas/PanelSetting/Social"})
        ASSERT_TRUE(h.Tap(path)) << path;
    const std::vector<std::string> expected = {std::string(Settings::kStoreUrl), std::string(Settings::kOtherGamesUrl),
                                               std::string(Settings::kSocialUrl)};
    EXPECT_EQ(Application::OpenedURLs(), expected);

    // An address the platform will not open: the player is told instead of nothing happening.
    ExpectLoggedError("OpenURL refused");
    h.ClearSounds();
    EXPECT_FALSE(Utility::OpenLink("javascript:alert(1)"));
    h.Frame();
    EXPECT_EQ(manager->commonUI->textToast->text, Utility::kLinkFailedToast);
    // Checked with ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(Clips().empty());
    EXPECT_EQ(Clips().back(), "sound_common_sfx_error");
}

// Holds the button down, then releases it far away, so the press animation and the spring back are
// seen without a click.
TEST_F(HomeTest, HomeButtonsPressAndSpringBackOnRealTime) {
    Time::timeScale(0.0f);  // as under a pause: the press still animates
    GameObject* play = h.Find("Canvas/Home/Play");
    const Vector2 point = h.ScreenPointOf(play);
    h.PointerDown(point);
    h.Run(0.15f);
    // Run counts real seconds, so 0.15 s passes for the button even with game time stopped, and it
    // must have shrunk to 95 percent.
    EXPECT_NEAR(play->transform()->localScale().x, 0.95f, 1e-4f);
    EXPECT_FLOAT_EQ(play->GetComponent<RectTransform>()->feedbackScale, 1.0f) << "one press animation, not two";
    h.PointerUp({point.x + 2000.0f, point.y});  // released away: no click
    h.Run(0.5f);
    EXPECT_NEAR(play->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(manager->isLoadScene);
    // The time scale is global and must be put back for whatever runs next. The checks above are
    // all EXPECTs, so a failed one still reaches this line.
    Time::timeScale(1.0f);
}
