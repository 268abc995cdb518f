/*
 * Builds the continue offer: a dim over the canvas, a card on it with three texts, and four
 * buttons that pass their taps to the PanelStart on the root. The panel's fields are filled while
 * the objects are created, and the panel is returned with its root switched off, so nothing shows
 * until someone opens it.
 */
#include "scenes/home/StartPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PanelStart.h"
#include "shell/ButtonBase.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;
using HomeLayout::kTop;

}  // namespace

PanelStart* BuildStartPanel(Transform* canvas) {
    CanvasGroup* group = nullptr;
    GameObject* root = HomeLayout::Layer(canvas, "PanelStart", &group);
    // The dim swallows the pointer: the menu behind takes no taps while the offer shows.
    root->AddComponent<Image>()->color = Palette::Dim;
    auto* panel = root->AddComponent<PanelStart>();
    panel->canvasGroup = group;

    Image* card = Build::MakeImage(root->transform(), "Popup", "popup_bg", kCentre, {0.0f, 40.0f}, {880.0f, 900.0f});
    Transform* c = card->transform();
    panel->textTitle = Build::MakeText(c, "Title", "CONTINUE?", 68.0f, kTop, {0.0f, -95.0f}, {780.0f, 100.0f},
                                       TextAnchor::MiddleCenter, Palette::Snow);
    panel->textInfo = Build::MakeText(c, "Info", "Pick up your last game from halfway.", 40.0f, kTop, {0.0f, -250.0f},
                                      {800.0f, 70.0f}, TextAnchor::MiddleCenter, Palette::Ink);
    panel->textTurnScore = Build::MakeText(c, "TurnScore", "", 56.0f, kTop, {0.0f, -350.0f}, {800.0f, 90.0f},
                                           TextAnchor::MiddleCenter, Palette::Navy);

    // Shares the offset of the button made next but is larger, 720 by 300 against 560 by 170,
    // which leaves a rim of 80 units at the sides and 65 above and below.
    panel->replayLight = Decor(c, "ReplayLight", "soft_dot", {0.0f, -40.0f}, {720.0f, 300.0f}, Palette::Gold);
    ButtonBase* replay = HomeLayout::MakeHomeButton(c, "Replay", "button_yellow", kCentre, {0.0f, -40.0f},
                                                    {560.0f, 170.0f}, "Continue", "icon_video");
    // Takes the button's first child as the icon, so this depends on MakeHomeButton creating the
    // icon before the label.
    panel->iconAds = replay->transform()->GetChild(0)->gameObject();
    replay->onClick.AddListener([panel] { panel->Click_Replay(); });
    panel->buttonReplay = replay->gameObject();

    // In the continue button's place when a run stopped before its result: no video.
    ButtonBase* resume =
        HomeLayout::MakeHomeButton(c, "Resume", "button_yellow", kCentre, {0.0f, -40.0f}, {560.0f, 170.0f}, "Resume");
    resume->onClick.AddListener([panel] { panel->Click_Resume(); });
    panel->buttonResume = resume->gameObject();
    // Resume and Replay have the same place and size, so only one of them may be active at a time;
    // the panel starts with Replay.
    panel->buttonResume->SetActive(false);

    // Its centre lies 210 units below the continue button's, and the two half heights add up to
    // 160, so a gap of 50 remains.
    ButtonBase* play = HomeLayout::MakeHomeButton(c, "NewGame", "button_green", kCentre, {0.0f, -250.0f},
                                                  {560.0f, 150.0f}, "New game", "icon_play");
    play->onClick.AddListener([panel] { panel->Click_NewGame(); });

    ButtonBase* close = HomeLayout::MakeHomeButton(c, "Close", "button_round", {1.0f, 1.0f}, {-40.0f, -40.0f},
                                                   {110.0f, 110.0f}, "", "icon_close");
    close->onClick.AddListener([panel] { panel->Close(); });

    root->SetActive(false);
    return panel;
}
