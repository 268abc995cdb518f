/*
 * Fills a popup root with its own canvas, a dim and a card, then wires the card's buttons to a
 * PopupExit component on that same root. Nothing is decided here: each click goes straight to a
 * PopupExit method, and PopupExit also holds the canvas group and the card's rect. The group
 * starts at alpha 0, so the popup stays invisible until its alpha is raised.
 */
#include "scenes/home/ExitPopup.h"

#include "platform/core/GameObject.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PopupExit.h"

#include <string>
#include <string_view>

namespace {

namespace Palette = Build::Palette;
using HomeLayout::kCentre;
constexpr int kPopupOrder = HomeLayout::kPopupOrder;

// One of the studio's other games on the exit popup: its picture and its name in two lines.
Button* OtherGameButton(Transform* window, std::string name, float x, std::string_view picture, std::string title) {
    Button* button = Build::MakeButton(window, std::move(name), "button_blue", kCentre, {x, -50.0f}, {320.0f, 130.0f});
    Transform* b = button->transform();
    Build::Decor(b, "Picture", picture, {-95.0f, 4.0f}, {104.0f, 104.0f});
    Build::MakeText(b, "Label", std::move(title), 38.0f, kCentre, {55.0f, 6.0f}, {190.0f, 110.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    return button;
}

}  // namespace

// A dimmed screen with a card asking whether to leave.
void BuildExitPopup(GameObject& root) {
    Build::FitWhole(Build::AddCanvas(root, kPopupOrder));
    auto* group = root.AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    auto* exit = root.AddComponent<PopupExit>();
    exit->canvasGroup = group;

    // The dim swallows the pointer, so nothing behind the popup reacts.
    GameObject* dim = Build::UiFill(root.transform(), "Dim");
    dim->AddComponent<Image>()->color = Palette::Dim;

    Image* window = Build::MakeImage(root.transform(), "Popup", "popup_bg", kCentre, {0.0f, 40.0f}, {860.0f, 820.0f});
    // The card starts at 80 percent, so its 860 by 820 covers 688 by 656 until the rect handed
    // over as exit->popup is scaled up. Its children shrink with it, so their positions are
    // written for full size.
    window->transform()->localScale({0.8f, 0.8f, 1.0f});
    exit->popup = Build::Rect(window->gameObject());
    Transform* w = window->transform();
    Build::MakeText(w, "Title", "Leaving already?", 68.0f, {0.5f, 1.0f}, {0.0f, -95.0f}, {780.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    Build::MakeText(w, "Info", "Your coins and records are saved.", 42.0f, {0.5f, 1.0f}, {0.0f, -260.0f},
                    {780.0f, 70.0f}, TextAnchor::MiddleCenter, Palette::Ink);

    Build::MakeText(w, "MoreGames", "More from our studio", 38.0f, kCentre, {0.0f, 40.0f}, {780.0f, 60.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    // The line break in the title makes the two lines; the label box is 110 high for text of size
    // 38, so a third line would not fit.
    Button* game1 = OtherGameButton(w, "OtherGame1", -180.0f, "game_comet_garden", "Comet\nGarden");
    Button* game2 = OtherGameButton(w, "OtherGame2", 180.0f, "game_jelly_ferry", "Jelly\nFerry");

    // A page cannot close itself: there Stay stands alone in the middle.
    const bool canQuit = Application::canQuit();
    if (canQuit) {
        Button* quit = Build::MakeButton(w, "Quit", "button_red", kCentre, {-180.0f, -260.0f}, {320.0f, 150.0f}, "Quit");
        quit->onClick.AddListener([exit] { exit->Click_Okay(); });
    }
    // With Quit present the two buttons stand at -180 and 180, each 320 wide, which leaves a gap
    // of 40 between them. Without Quit, Stay moves to 0.
    Button* stay = Build::MakeButton(w, "Stay", "button_green", kCentre, {canQuit ? 180.0f : 0.0f, -260.0f},
                                     {320.0f, 150.0f}, "Stay");

    game1->onClick.AddListener([exit] { exit->Click_OtherGame1(); });
    game2->onClick.AddListener([exit] { exit->Click_OtherGame2(); });
    stay->onClick.AddListener([exit] { exit->Close(); });
}
