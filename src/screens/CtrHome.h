#pragma once
// Controller of "2_Home": the menu hub. Shows the home menu once the player has a nickname,
// swaps it with the full-screen panels, opens the start panel and the slide-up settings, and
// on the back key closes the top layer (settings, start panel, panel) or opens the exit popup.
//
// Panel slots. Each later panel has a field below (panelBallSkin, panelMyPage, panelShop) and
// the menu button that opens it (buttonBallSkin, buttonMyPage, buttonShop). The home scene
// builder fills both; a slot whose panel is still null keeps its button hidden. To plug a panel
// in: derive it from PanelBase, build it under the home canvas in src/scenes/home/ and set the
// field in BuildHomeScene; Start shows the button, the button calls Click_Ball / Click_MyPage /
// Click_Shop, and the swap, back key and UIReset come with PanelBase.

#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "screens/HomeUI.h"
#include "shell/CtrBase.h"

class CanvasGroup;
class GameObject;
class Image;
class MyInfo;
class PanelBase;
class PanelRanking;
class PanelStart;
class PopupBase;
class RectTransform;
class Text;

class CtrHome : public CtrBase, public HomeUI {
public:
    // The haptic row of the settings panel, hidden on the home screen.
    GameObject* settingObjHaptic = nullptr;
    // The settings panel, slid to posOpenY / posCloseY.
    RectTransform* panelSetting = nullptr;
    Image* settingDim = nullptr;
    bool isOpenSetting = false;
    // The home menu.
    CanvasGroup* canvasGroupHome = nullptr;
    // The profile card of the home menu (icon, nickname, level, EXP), when it is built.
    MyInfo* _MyInfo = nullptr;
    // Anchored Y of the open and the closed settings panel, canvas units.
    float posOpenY = -180.0f;
    float posCloseY = -930.0f;
    // Blocks touches on the home menu while the settings panel is open.
    GameObject* lockScreen = nullptr;
    PanelStart* panelStart = nullptr;
    PanelBase* panelMyPage = nullptr;
    PanelRanking* panelRanking = nullptr;
    PanelBase* panelBallSkin = nullptr;
    PanelBase* panelShop = nullptr;
    // The purchase confirmation popup of the home screen (a later piece).
    PopupBase* _PopupBuy = nullptr;

    // Menu buttons of the panel slots (hidden while their panel is null) and of the daily run
    // (the arcade slot; its note says when the daily run needs the service).
    GameObject* buttonBallSkin = nullptr;
    GameObject* buttonMyPage = nullptr;
    GameObject* buttonShop = nullptr;
    GameObject* buttonArcade = nullptr;
    Text* textDailyNote = nullptr;
    static constexpr std::string_view kDailyNeedsService = "needs the service";
    static constexpr std::string_view kDailyNeedsServiceToast = "The daily run needs the Salvo service.";
    static constexpr std::string_view kNameRefusedToast = "The service refused that nickname. Choose another.";
    // The leaderboard button and what it does; hidden while showLeaderboard is empty.
    GameObject* buttonLeaderboard = nullptr;
    std::function<void()> showLeaderboard;

    // The profile card of the home menu.
    Text* textNickName = nullptr;
    Text* textBest = nullptr;
    Text* textLevel = nullptr;

    // Home start: menu hidden, panels reset, the nickname popup on a first run, else the menu.
    void Start() override;
    // Back key: closes settings or the start panel, or opens the exit popup when nothing is up.
    void Update() override;
    // Hides the currency display and stops being the current controller.
    void OnDestroy() override;

    // The start panel: a new game below saved turn 50, else the continue offer.
    void ClickPlay();
    // The daily run: today's seed from the service, then "3_PlayArcade" through the app
    // manager; offline, a toast says it needs the service.
    void ClickArcade();
    void Click_Ball();
    void Click_Ranking();
    void Click_MyPage();
    void Click_Shop();
    // Opens or closes the settings panel.
    void Click_Settings();
    // Link buttons: open the page with the platform; a toast when it cannot.
    void Click_Review();
    void Click_OtherGames();
    void Click_Facebook();
    void Click_Leaderboard();

    void SetHomeUI(bool value, CanvasGroup* targetGroup, float t) override;
    void SetHomeUI(bool value) override;
    void SetMyInfoMyPage() override;
    // Fills the profile card: nickname, best score and level, and the icon and EXP bar of _MyInfo.
    void SetMyInfo() override;

private:
    // Starts the daily run once its seed is there; says so when it cannot come.
    void UpdateDaily();
    // Asks for another nickname once the service refused the one stored.
    void UpdateNameRefusal();
    bool dailyAsked_ = false;
    bool refusalShown_ = false;

private:
    Routine SetMyInfoMyPageCo();
    // Shows each slot's button only when its panel exists.
    void ShowSlotButtons();
    // Lets the menu take taps (true) or not.
    void MenuInput(bool value);
};
