/*
 * Plays the home screen by taps and the back key and checks what reaches the app manager: the
 * start of a game, the exit popup with its links and its quit, and the profile values on display.
 * The fixture loads home directly and takes the manager which that load brings up. The first test
 * has its own harness, because the saved values must be in place before the scene loads. The exit
 * popup is followed both through its object and through the manager's isPopupOn flag.
 */
#include "shell/CtrHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "progression/CoinGem.h"
#include "progression/GameData.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/PopupExit.h"

namespace {

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("2_Home");
        h.Frame();
        manager = PlayManager::Existing();
        ASSERT_NE(manager, nullptr) << "the home controller brings the app manager up";
    }

    // A popup already marked as destroyed counts as gone, so a closed one is reported as null even
    // if the lookup still returns its object.
    PopupExit* ExitPopup() const {
        GameObject* popup = h.Find("Popup_Exit");
        return popup && !popup->destroyed() ? popup->GetComponent<PopupExit>() : nullptr;
    }

    // Keeps the order of playing, which the test on the play button compares as a whole.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const SoundPlayed& s : h.SoundsPlayed()) out.push_back(s.clip);
        return out;
    }

    Harness h;
    PlayManager* manager = nullptr;
};

}  // namespace

TEST(HomeStartTest, ShowsTheProfileAndTheCurrency) {
    Harness h;
    h.Prefs().SetInt("BestScore", 1234567);
    h.Prefs().SetInt("PlayerLevel", 12);
    h.Prefs().SetInt("Coin", 2500);
    h.LoadScene("2_Home");
    h.Frame();
    EXPECT_EQ(h.Find("Canvas/BestCard/Value")->GetComponent<Text>()->text, "1,234,567");
    EXPECT_EQ(h.Find("Canvas/Level")->GetComponent<Text>()->text, "Lv. 12");
    CoinGem* display = PlayManager::Existing()->commonUI->_CoinGem;
    EXPECT_TRUE(display->gameObject()->activeSelf());
    EXPECT_EQ(display->textCoin->text, "2,500");
    EXPECT_EQ(PlayManager::Existing()->currentBase(), h.Find("CtrHome")->GetComponent<CtrHome>());
}

TEST_F(HomeTest, PlayStartsANewGameThroughTheAppManager) {
    // Drops the sounds of the scene's start, so the list holds only what the tap sets off.
    h.ClearSounds();
    ASSERT_TRUE(h.Tap("Canvas/Play"));
    EXPECT_TRUE(manager->isLoadScene) << "the load goes through PlayManager.LoadScene";
    const std::vector<std::string> expected = {"sound_home_btn_start", "sound_common_btn_in", "sound_play_sfx_in"};
    EXPECT_EQ(Clips(), expected);
    // A second tap while the load runs changes nothing.
    h.Tap("Canvas/Play");
    // Waits for both, since the new scene can be active while the manager is still finishing the
    // load.
    ASSERT_TRUE(h.RunUntil([&] { return SceneManager::ActiveSceneName() == "3_Play" && !manager->isLoadScene; }, 3.0f));
    EXPECT_EQ(manager->sceneType, SceneType::Play);
    EXPECT_FALSE(manager->isSaveGameStart);
    EXPECT_FALSE(manager->commonUI->_CoinGem->gameObject()->activeSelf()) << "the currency display leaves with home";
}

TEST_F(HomeTest, BackKeyOpensTheExitPopupAndClosesItAgain) {
    h.PressBack();
    h.Frame();
    h.Frame();
    PopupExit* popup = ExitPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(manager->isPopupOn);
    h.Run(0.3f);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.0f) << "faded in";

    // A second press closes the popup; it does not stack another one.
    h.PressBack();
    h.Frame();
    h.Frame();
    EXPECT_EQ(ExitPopup(), nullptr);
    EXPECT_FALSE(manager->isPopupOn);

    // With some other popup up, the back key belongs to that popup.
    manager->isPopupOn = true;
    h.PressBack();
    h.Run(0.1f);
    EXPECT_EQ(ExitPopup(), nullptr);
    // Set by hand above, so it must be cleared by hand: no popup exists that would do it, and the
    // next back press would be ignored.
    manager->isPopupOn = false;

    // Stay closes it too; Play stays usable behind it afterwards.
    h.PressBack();
    h.Run(0.3f);
    ASSERT_TRUE(h.Tap("Popup_Exit/Popup/Stay"));
    h.Frame();
    EXPECT_EQ(ExitPopup(), nullptr);
    EXPECT_FALSE(manager->isPopupOn);
}

TEST_F(HomeTest, ExitPopupQuitsOnceAndLinksToTheOtherGames) {
    h.PressBack();
    h.Run(0.3f);
    ASSERT_NE(ExitPopup(), nullptr);
    // While the popup is up the menu behind it takes no taps.
    h.Tap("Canvas/Play");
    EXPECT_FALSE(manager->isLoadScene);

    // Empties the record first, so the size of 2 below counts just these two taps.
    Application::ClearOpenedURLs();
    ASSERT_TRUE(h.Tap("Popup_Exit/Popup/OtherGame1"));
    ASSERT_TRUE(h.Tap("Popup_Exit/Popup/OtherGame2"));
    EXPECT_EQ(Application::OpenedURLs().size(), 2u);

    // Okay is called twice with no frame between, as in a quick double tap, and the quit must
    // still happen once.
    PopupExit* popup = ExitPopup();
    popup->Click_Okay();
    popup->Click_Okay();
    EXPECT_TRUE(Engine::quitRequested());
    // Counts lines that end at their first "Quit", so a prefix before the word is allowed, but a
    // line that goes on after it, such as "Quit requested", does not count.
    int quits = 0;
    for (const std::string& line : h.LogLines())
        if (line.find("Quit") != std::string::npos && line.find("Quit") + 4 == line.size()) ++quits;
    EXPECT_EQ(quits, 1);
}
