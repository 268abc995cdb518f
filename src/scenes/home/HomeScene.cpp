#include "scenes/home/HomeScene.h"

#include "scenes/home/BallSkinPanelBuilder.h"
#include "scenes/home/MyInfoBuilder.h"
#include "scenes/home/MyPagePanelBuilder.h"
#include "scenes/home/PopupBuyBuilder.h"
#include "scenes/home/ShopPanelBuilder.h"
#include "screens/PanelBallSkin.h"
#include "screens/PanelLeaderboard.h"
#include "screens/PanelMyPage.h"
#include "screens/PanelShop.h"
#include "screens/PopupBuy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/data/Resources.h"
#include "platform/ui/Canvas.h"
#include "profile/Data.h"
#include "scenes/Build.h"
#include "scenes/GameServicesUI.h"
#include "scenes/home/ExitPopup.h"
#include "scenes/home/HomeMenu.h"
#include "scenes/home/NickNamePopup.h"
#include "scenes/home/RankingPanel.h"
#include "scenes/home/ServiceScreensBuilder.h"
#include "scenes/home/SettingsPanel.h"
#include "scenes/home/StartPanel.h"
#include "screens/CtrHome.h"

namespace {

void BuildHomeScene(Scene& scene) {
    Build::MakeMainCamera(scene, Build::Palette::Night);
    // Before the panels: the purchase popup takes the back key ahead of the panel under it.
    PopupBuy* popupBuy = BuildPopupBuy(scene);
    PanelLeaderboard* leaderboard = BuildServiceScreens(scene);
    GameObject* controller = scene.CreateObject("CtrHome");
    auto* home = controller->AddComponent<CtrHome>();

    Canvas* canvas = Build::FitWhole(Build::MakeCanvas(scene, "Canvas", 0));
    Transform* top = canvas->transform();
    Build::Decor(top, "Background", "", {}, {1400.0f, 2400.0f}, Build::Palette::Night);

    // Back to front: the menu, the settings (lock, dim, panel), then the full-screen panels.
    BuildHomeMenu(top, home);
    BuildSettingsPanel(top, home);
    home->panelStart = BuildStartPanel(top);
    home->panelRanking = BuildRankingPanel(top);
    leaderboard->ranking = home->panelRanking;
    home->panelBallSkin = BuildBallSkinPanel(top, popupBuy);
    home->panelShop = BuildShopPanel(top, popupBuy);
    PanelMyPage* myPage = BuildMyPagePanel(top, popupBuy);
    home->panelMyPage = myPage;
    BuildMyInfo(home, myPage);
    home->_PopupBuy = popupBuy;
    GameServicesUI::AddSignIn(scene);
    home->showLeaderboard = GameServicesUI::ShowLeaderboard;
    GameServicesUI::AddAchievementsButton(home->canvasGroupHome);
    // Panels of later screens plug in here: build them under `top` and set their slot on
    // `home` (panelBallSkin, panelMyPage, panelShop, _PopupBuy); their menu button shows then.
}

}  // namespace

void RegisterHomeScene() {
    RegisterRankingRow();
    RegisterBallSkinSlot();
    SceneManager::Register(std::string(Data::scene_home), BuildHomeScene);
    Resources::RegisterTemplate("Popup/Popup_Exit", Template("Popup_Exit", BuildExitPopup));
    Resources::RegisterTemplate("Popup/Popup_InputName", Template("Popup_InputName", BuildNickNamePopup));
}
