/*
 * Builds the home menu and its exit popup in code. RegisterHomeScene files one builder with the
 * scene manager and the other with the resource loader, so the two are created independently. Both
 * follow the same path: create the visuals, store pointers to them in a controller component, then
 * attach click listeners that call that controller.
 */
#include "scenes/HomeScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Data.h"
#include "scenes/Build.h"
#include "scenes/GameServicesUI.h"
#include "shell/CtrHome.h"
#include "shell/PopupExit.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;

constexpr Vector2 kCentre{0.5f, 0.5f};

// Between the scene canvases and the common overlay, so toasts still show above it.
constexpr int kPopupOrder = 50;

void BuildHomeScene(Scene& scene) {
    Build::MakeMainCamera(scene, Palette::Night);

    Canvas* canvas = Build::MakeCanvas(scene, "Canvas", 0);
    Transform* top = canvas->transform();
    // Comes first under the canvas so that the logo, the card and the buttons, added later as its
    // siblings, draw over it.
    Decor(top, "Background", "", {}, {1400.0f, 2400.0f}, Palette::Night);
    Image* logo = Decor(top, "Logo", "logo_title", {0.0f, 480.0f}, {860.0f, 358.0f});
    logo->preserveAspect = true;

    Image* card = Decor(top, "BestCard", "panel_dark", {0.0f, 40.0f}, {640.0f, 250.0f});
    // The caption hangs from the card's top edge and the value stands on its bottom edge. In the
    // 250-unit card their centres land 63 above and 41 below the middle, so the 60 and 110 unit
    // boxes stay 19 units apart.
    Build::MakeText(card->transform(), "Caption", "BEST SCORE", 44.0f, {0.5f, 1.0f}, {0.0f, -62.0f}, {560.0f, 60.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    Text* best = Build::MakeText(card->transform(), "Value", "0", 92.0f, {0.5f, 0.0f}, {0.0f, 84.0f}, {600.0f, 110.0f},
                                 TextAnchor::MiddleCenter, Palette::Gold);
    Text* level = Build::MakeText(top, "Level", "Lv. 1", 44.0f, kCentre, {0.0f, -150.0f}, {600.0f, 60.0f},
                                  TextAnchor::MiddleCenter, Palette::Mint);

    Button* play =
        Build::MakeButton(top, "Play", "button_green", kCentre, {0.0f, -420.0f}, {620.0f, 190.0f}, "Play", "icon_play");

    GameObject* controller = scene.CreateObject("CtrHome");
    auto* home = controller->AddComponent<CtrHome>();
    home->textBest = best;
    home->textLevel = level;
    home->playButton = play->transform();
    // The listener keeps a plain pointer to the controller, which is a separate object in the
    // scene and not a child of the button. Destroying CtrHome while the button stays clickable
    // would leave that pointer dangling.
    play->onClick.AddListener([home] { home->ClickPlay(); });

    GameServicesUI::AddSignIn(scene);
    GameServicesUI::MakeLeaderboardButton(top, "Leaderboard", kCentre, {-130.0f, -640.0f}, {220.0f, 150.0f});
    GameServicesUI::MakeAchievementsButton(top, "Achievements", kCentre, {130.0f, -640.0f}, {220.0f, 150.0f});
}

// "Popup/Popup_Exit": a dimmed screen with a card asking whether to leave.
void BuildExitPopup(GameObject& root) {
    Build::AddCanvas(root, kPopupOrder);
    auto* group = root.AddComponent<CanvasGroup>();
    // Built fully transparent, and with the window shrunk to 0.8 below, so nothing shows until the
    // alpha is raised. PopupExit receives both the group and the window's rectangle.
    group->alpha = 0.0f;
    auto* exit = root.AddComponent<PopupExit>();
    exit->canvasGroup = group;

    // The dim swallows the pointer, so nothing behind the popup reacts.
    GameObject* dim = Build::UiFill(root.transform(), "Dim");
    dim->AddComponent<Image>()->color = Palette::Dim;

    Image* window = Build::MakeImage(root.transform(), "Popup", "popup_bg", kCentre, {0.0f, 40.0f}, {860.0f, 820.0f});
    window->transform()->localScale({0.8f, 0.8f, 1.0f});
    exit->popup = Build::Rect(window->gameObject());
    Transform* w = window->transform();
    Build::MakeText(w, "Title", "Leaving already?", 68.0f, {0.5f, 1.0f}, {0.0f, -95.0f}, {780.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    Build::MakeText(w, "Info", "Your coins and records are saved.", 42.0f, {0.5f, 1.0f}, {0.0f, -260.0f},
                    {780.0f, 70.0f}, TextAnchor::MiddleCenter, Palette::Ink);

    Build::MakeText(w, "MoreGames", "More from our studio", 38.0f, kCentre, {0.0f, 40.0f}, {780.0f, 60.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    // Both button rows use centres at -180 and 180 with a width of 320, which leaves a 40-unit gap
    // in the middle.
    Button* game1 = Build::MakeButton(w, "OtherGame1", "button_blue", kCentre, {-180.0f, -50.0f}, {320.0f, 120.0f},
                                      "Game 1", "icon_star");
    Button* game2 = Build::MakeButton(w, "OtherGame2", "button_blue", kCentre, {180.0f, -50.0f}, {320.0f, 120.0f},
                                      "Game 2", "icon_star");

    Button* quit = Build::MakeButton(w, "Quit", "button_red", kCentre, {-180.0f, -260.0f}, {320.0f, 150.0f}, "Quit");
    Button* stay = Build::MakeButton(w, "Stay", "button_green", kCentre, {180.0f, -260.0f}, {320.0f, 150.0f}, "Stay");

    game1->onClick.AddListener([exit] { exit->Click_OtherGame1(); });
    game2->onClick.AddListener([exit] { exit->Click_OtherGame2(); });
    quit->onClick.AddListener([exit] { exit->Click_Okay(); });
    stay->onClick.AddListener([exit] { exit->Close(); });
}

}  // namespace

// Has to run before anything loads the home scene or asks for the popup by its resource path.
void RegisterHomeScene() {
    SceneManager::Register(std::string(Data::scene_home), BuildHomeScene);
    Resources::RegisterTemplate("Popup/Popup_Exit", Template("Popup_Exit", BuildExitPopup));
}
