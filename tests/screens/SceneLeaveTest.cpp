// Leaving a screen: taps that land while the next scene loads, and what the later scenes find
// of the objects that went with the old one.

#include <gtest/gtest.h>

#include <string>

#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "profile/Data.h"
#include "screens/CtrHome.h"
#include "screens/HomeFlow.h"
#include "screens/HomeUI.h"
#include "screens/PanelBase.h"
#include "screens/PanelRanking.h"
#include "screens/PlayFlow.h"
#include "screens/PopupExit.h"
#include "shell/CtrBase.h"
#include "shell/PlayManager.h"

namespace {

// The panel is given as a function of the home controller and not as a pointer, because each visit
// to the home scene brings a new controller with new panels. A stored pointer would belong to the
// visit before.
struct PanelButton {
    const char* button;
    PanelBase* (*panel)(const CtrHome&);
};

// Lambdas without captures turn into plain function pointers, but only if the return type is
// exactly PanelBase*. The ranking entry therefore spells its type out.
const PanelButton kPanelButtons[] = {
    {"Canvas/Home/Shop", [](const CtrHome& home) { return home.panelShop; }},
    {"Canvas/Home/BallSkin", [](const CtrHome& home) { return home.panelBallSkin; }},
    {"Canvas/Home/MyPage", [](const CtrHome& home) { return home.panelMyPage; }},
    {"Canvas/Home/Ranking", [](const CtrHome& home) -> PanelBase* { return home.panelRanking; }},
};

// Null both when there is no such object and when it is found but already destroyed, so callers
// can check one value before using the controller.
CtrHome* RunningHome(const Harness& h) {
    GameObject* object = h.Find("CtrHome");
    return object && !object->destroyed() ? object->GetComponent<CtrHome>() : nullptr;
}

// All three must hold. A panel that is open but still hidden, or halfway through its fade with an
// alpha of 0.5, is not up yet.
bool PanelUp(const PanelBase* panel) {
    const CanvasGroup* group = panel->canvasGroup;
    return panel->isOpen && group->gameObject()->activeSelf() && group->alpha == 1.0f;
}

bool ExitPopupUp(const Harness& h) {
    GameObject* popup = h.Find("Popup_Exit");
    return popup && !popup->destroyed() && popup->GetComponent<PopupExit>();
}

// The controller the app manager names is gone with nothing, or is one of the running scene.
bool CurrentBaseIsLiveOrNull() {
    // The controller is only compared by address and never dereferenced, so a pointer left over
    // from an earlier scene gives false here instead of being read. With no manager at all the
    // answer is true.
    const PlayManager* manager = PlayManager::Existing();
    const CtrBase* current = manager ? manager->currentBase() : nullptr;
    return current == nullptr || current == FindObjectOfType<CtrBase>(true);
}

// From a running game through the pause popup's home button to a settled home menu.
CtrHome* BackHomeFromPlay(Harness& h) {
    // Each step returns null on failure, which the callers turn into a fatal assertion. The pause
    // button is tapped only once the aim is open, and the short runs after it give the popup and
    // then the home menu time to settle.
    if (!h.RunUntil([] { return PlayFlow::InScene("3_Play") && PlayDriver::AimOpen(); }, 5.0f)) return nullptr;
    if (!h.Tap("HudCanvas/TopBar/BtnPause")) return nullptr;
    h.Run(0.3f);
    if (!h.Tap("PopupCanvas/PopupPause/PopupBg/BtnHome")) return nullptr;
    if (!h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f)) return nullptr;
    h.Run(0.6f);
    return RunningHome(h);
}

}  // namespace

TEST(SceneLeave, APanelTappedJustAfterPlayStaysShutAndEveryPanelWorksOnTheNextVisit) {
    for (const PanelButton& tapped : kPanelButtons) {
        for (const int framesAfterPlay : {1, 2}) {
            SCOPED_TRACE(std::string(tapped.button) + ", pressed " + std::to_string(framesAfterPlay) +
                         " frame(s) after Play");
            Harness h;
            CtrHome* home = EnterHomeNamed(h, 0.6f);
            ASSERT_NE(home, nullptr);
            PlayManager* manager = PlayManager::Existing();
            ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
            ASSERT_TRUE(manager->isLoadScene) << "no saved game: Play starts a new one at once";
            // Starts at 1, so a value of 1 adds no frame between the two taps and a value of 2
            // adds one.
            for (int i = 1; i < framesAfterPlay; ++i) h.Frame();
            ASSERT_TRUE(h.Tap(tapped.button));
            // Fatal because the next line follows the home pointer, which is good only while its
            // scene is up.
            ASSERT_TRUE(PlayFlow::InScene("2_Home")) << "the tap must land while the home screen is still up";
            EXPECT_FALSE(tapped.panel(*home)->isOpen) << "the screen being left takes no input";
            EXPECT_EQ(manager->panelBase, nullptr);

            // The old pointer went with its scene, so it is replaced before any panel is looked up
            // again. The manager is fetched once and used across all the scene changes.
            home = BackHomeFromPlay(h);
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(manager->panelBase, nullptr);
            for (const PanelButton& next : kPanelButtons) {
                SCOPED_TRACE(next.button);
                PanelBase* panel = next.panel(*home);
                ASSERT_TRUE(h.Tap(next.button));
                EXPECT_EQ(manager->panelBase, panel);
                EXPECT_TRUE(h.RunUntil([&] { return PanelUp(panel); }, 1.0f)) << "the panel opens";
                h.PressBack();
                h.Frame();
                EXPECT_FALSE(panel->isOpen) << "the back key closes it";
                EXPECT_EQ(manager->panelBase, nullptr);
                // Gives the closed panel and the menu time to finish before the next button is
                // tapped; otherwise that tap could land in the middle of the change.
                h.Run(0.7f);
            }
            h.PressBack();
            h.Frame();
            h.Frame();
            EXPECT_TRUE(ExitPopupUp(h)) << "with nothing open the back key offers to quit";
        }
    }
}

TEST(SceneLeave, UiInputIsOffFromTheLoadRequestUntilTheNextSceneIsUp) {
    struct Case {
        const char* from;
        const char* button;
        const char* leadsTo;
    };
    // The replay's video answers after the load was asked for and turns input back on.
    for (const Case c :
         {Case{"2_Home", "Canvas/Home/Play", "3_Play"}, Case{"4_Result", "Canvas/Play/Replay", "3_Play"}}) {
        SCOPED_TRACE(std::string(c.from) + " " + c.button);
        Harness h;
        // Compared as a string_view because == on two const char* would compare addresses, not
        // text.
        if (std::string_view(c.from) == "2_Home") {
            ASSERT_NE(EnterHomeNamed(h, 0.6f), nullptr);
        } else {
            h.LoadScene(c.from);
            ASSERT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
        }
        PlayManager* manager = PlayManager::Existing();
        ASSERT_TRUE(EventSystem::inputEnabled());
        ASSERT_TRUE(h.Tap(c.button));
        // Play asks for the load at once, but the replay button may take a while, so the count
        // below starts only when the load is really requested.
        ASSERT_TRUE(h.RunUntil([&] { return manager->isLoadScene; }, 5.0f));
        int framesOn = 0;
        // Input is sampled before each frame is run, so the moment of the request counts too. The
        // limit on elapsed time keeps a load that never finishes from hanging the test; the scene
        // check after the loop then reports it.
        while (manager->isLoadScene && h.elapsed() < 30.0) {
            framesOn += EventSystem::inputEnabled() ? 1 : 0;
            h.Frame();
        }
        EXPECT_EQ(framesOn, 0);
        EXPECT_TRUE(PlayFlow::InScene(c.leadsTo));
        EXPECT_TRUE(EventSystem::inputEnabled()) << "the new scene takes input";
    }
}

TEST(SceneLeave, APanelOpenedAsItsSceneGoesIsForgottenWithIt) {
    // The panel's object is still hidden (it shows once the menu has faded out), so it goes
    // without ever having woken.
    Harness h;
    CtrHome* home = EnterHomeNamed(h, 0.6f);
    ASSERT_NE(home, nullptr);
    PlayManager* manager = PlayManager::Existing();
    home->Click_Shop();
    // These two lines pin the situation the test is about: the manager already names the panel
    // while its object is still inactive. If the panel were shown at once, the test would cover an
    // ordinary open panel instead.
    ASSERT_EQ(manager->panelBase, home->panelShop);
    ASSERT_FALSE(home->panelShop->gameObject()->activeSelf());
    h.LoadScene(Data::scene_play);
    EXPECT_EQ(manager->panelBase, nullptr);

    home = BackHomeFromPlay(h);
    ASSERT_NE(home, nullptr);
    // A leftover of the first shop panel could block this one, so the new visit has to open its
    // own shop normally.
    ASSERT_TRUE(h.Tap("Canvas/Home/Shop"));
    EXPECT_TRUE(h.RunUntil([&] { return PanelUp(home->panelShop); }, 1.0f));
}

TEST(SceneLeave, NoSceneReachesTheHomeControllerAfterItWent) {
    Harness h;
    ASSERT_NE(EnterHomeNamed(h, 0.6f), nullptr);
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("3_Play"); }, 5.0f));
    ASSERT_TRUE(CurrentBaseIsLiveOrNull()) << "in play";
    EXPECT_EQ(HomeUI::Current(), nullptr);

    ASSERT_TRUE(PlayFlow::LoseGame(h));
    ASSERT_TRUE(PlayFlow::ContinueOffered());
    h.Run(1.8f);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/BtnNoThanks"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 5.0f));
    // Once false it stays false, and the wait ends at that poll. The wait thus succeeds for either
    // outcome, and the assertion after it tells a stale controller from a result that was reached
    // cleanly.
    bool live = true;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            live = live && CurrentBaseIsLiveOrNull();
            return !live || PlayFlow::ResultOffered();
        },
        10.0f));
    ASSERT_TRUE(live) << "while the result runs";
    EXPECT_EQ(HomeUI::Current(), nullptr);

    ASSERT_TRUE(h.Tap("Canvas/Home"));
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));
    // One more frame after the scene is up, so that the new home controller has registered by the
    // time the two pointers are compared.
    h.Frame();
    EXPECT_EQ(PlayManager::Existing()->currentBase(), RunningHome(h)) << "the new home registers";
}
