#include "scenes/PlayPopups.h"

#include <string>

#include "field/AudioBar.h"
#include "field/PopupContinue.h"
#include "field/PopupPause.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "scenes/SettingsRows.h"
#include "shell/Switch.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};

// The muted speaker and the greyed-out music selector.

// A full-screen root that dims the play field and swallows the pointer, holding a card.
GameObject* PopupRoot(Transform* canvas, std::string name, CanvasGroup*& group) {
    GameObject* root = Build::UiFill(canvas, std::move(name));
    group = root->AddComponent<CanvasGroup>();
    root->AddComponent<Image>()->color = Palette::Dim;
    return root;
}

// Cards stay at most 1000 units tall: the software rasteriser of headless runs garbles one
// triangle of a textured quad much larger than that.
Image* PopupCard(Transform* parent, std::string title, Vector2 pos, Vector2 size) {
    Image* card = Build::MakeImage(parent, "PopupBg", "popup_bg", kCentre, pos, size);
    // The card's blue strip takes the top fifth; the title sits in its middle at any card height.
    Build::MakeText(card->transform(), "Title", std::move(title), 68.0f, {0.5f, 0.895f}, {}, {800.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    return card;
}

// "<  Music n  >" on a dark pill; the whole row is one group so it can refuse touches.
void MusicSelector(Transform* body, PopupPause* popup, float y) {
    GameObject* row = Build::UiObject(body, "MusicSelector", kCentre, {0.0f, y}, {720.0f, 110.0f});
    Transform* r = row->transform();
    popup->musicGroup = row->AddComponent<CanvasGroup>();
    Decor(r, "Pill", "panel_dark", {}, {720.0f, 110.0f});
    popup->textMusic = Build::MakeText(r, "TextMusic", "Music 1", 52.0f, kCentre, {}, {420.0f, 90.0f},
                                       TextAnchor::MiddleCenter, Palette::Snow);

    Button* left = Build::MakeButton(r, "ArrowL", "", kCentre, {-290.0f, 0.0f}, {110.0f, 100.0f});
    left->GetComponent<Image>()->color = Color::white().WithAlpha(0.0f);
    popup->imageArrowL = Decor(left->transform(), "Arrow", "icon_back", {}, {64.0f, 64.0f});
    left->onClick.AddListener([popup] { popup->Click_Music_Left_Arrow(); });

    Button* right = Build::MakeButton(r, "ArrowR", "", kCentre, {290.0f, 0.0f}, {110.0f, 100.0f});
    right->GetComponent<Image>()->color = Color::white().WithAlpha(0.0f);
    popup->imageArrowR = Decor(right->transform(), "Arrow", "icon_back", {}, {64.0f, 64.0f});
    popup->imageArrowR->transform()->localAngle(180.0f);
    right->onClick.AddListener([popup] { popup->Click_Music_Right_Arrow(); });
}

}  // namespace

PopupContinue* BuildContinuePopup(Transform* canvas) {
    CanvasGroup* group = nullptr;
    GameObject* root = PopupRoot(canvas, "PopupContinue", group);
    auto* popup = root->AddComponent<PopupContinue>();
    popup->canvasGroup = group;

    Image* card = PopupCard(root->transform(), "CONTINUE?", {0.0f, 80.0f}, {900.0f, 1000.0f});
    popup->popupBg = card->gameObject();
    // The body hangs from the card's top edge, so the card can close up from below.
    Transform* body = card->transform();
    popup->textTurn = Build::MakeText(body, "Turn", "Turn 1", 56.0f, kTop, {0.0f, -260.0f}, {800.0f, 80.0f},
                                      TextAnchor::MiddleCenter, Palette::Navy);
    Build::MakeText(body, "ScoreCaption", "SCORE", 38.0f, kTop, {0.0f, -340.0f}, {600.0f, 50.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    popup->textScore = Build::MakeText(body, "Score", "0", 120.0f, kTop, {0.0f, -430.0f}, {800.0f, 140.0f},
                                       TextAnchor::MiddleCenter, Palette::Ink);
    Button* resume = Build::MakeButton(body, "ButtonContinue", "button_green", kTop, {0.0f, -770.0f}, {600.0f, 170.0f},
                                       "Continue", "icon_video");
    resume->onClick.AddListener([popup] { popup->Click_Continue(); });
    popup->buttonContinue = resume->gameObject();
    // The hint belongs to the offer: it goes when the continue button goes.
    popup->textBest =
        Build::MakeText(resume->transform(), "Best", "Watch a video to clear the four lowest rows", 34.0f, kCentre,
                        {0.0f, 220.0f}, {780.0f, 90.0f}, TextAnchor::MiddleCenter, Palette::Navy);
    Image* badge = Decor(resume->transform(), "IconAds", "icon_video", {260.0f, 60.0f}, {64.0f, 64.0f}, Palette::Gold);
    popup->iconAds = badge->gameObject();

    // Said in place of the offer when a video did not finish; the card then ends below it.
    popup->textVideoMissed =
        Build::MakeText(body, "VideoMissed", "The video did not finish.", 40.0f, kTop, {0.0f, -560.0f}, {800.0f, 90.0f},
                        TextAnchor::MiddleCenter, Palette::Coral);
    popup->textVideoMissed->gameObject()->SetActive(false);
    popup->missedCardHeight = 700.0f;

    Button* noThanks = Build::MakeButton(root->transform(), "BtnNoThanks", "button_grey", kCentre, {0.0f, -560.0f},
                                         {440.0f, 130.0f}, "No thanks");
    noThanks->onClick.AddListener([popup] { popup->Click_NoThanks(); });
    popup->btnNoThanks = noThanks->gameObject();

    root->SetActive(false);
    return popup;
}

PopupPause* BuildPausePopup(Transform* canvas) {
    CanvasGroup* group = nullptr;
    GameObject* root = PopupRoot(canvas, "PopupPause", group);
    auto* popup = root->AddComponent<PopupPause>();
    popup->canvasGroup = group;

    // The card holds the settings; the three buttons and the comfort switches sit under it on
    // the dimmed field.
    Transform* body = PopupCard(root->transform(), "PAUSED", {0.0f, 340.0f}, {900.0f, 780.0f})->transform();
    Build::MakeText(body, "BestCaption", "BEST SCORE", 36.0f, kCentre, {0.0f, 172.0f}, {600.0f, 50.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    popup->textBest = Build::MakeText(body, "Best", "0", 84.0f, kCentre, {0.0f, 98.0f}, {800.0f, 100.0f},
                                      TextAnchor::MiddleCenter, Palette::Ink);

    AudioBar* music =
        BuildVolumeRow(body, "MusicVolume", "icon_music", kCentre, -22.0f, 720.0f, AudioBar::SliderType::Music);
    // Only the music bar greys the track choice out when it reaches 0.
    music->_PopupPause = popup;
    BuildVolumeRow(body, "EffectVolume", "icon_sound", kCentre, -137.0f, 720.0f, AudioBar::SliderType::Effect);
    MusicSelector(body, popup, -252.0f);
    // The haptic cell shows only where the device can vibrate (UIReset).
    GameObject* haptic = BuildComfortGrid(body, kCentre, -840.0f, 900.0f);
    popup->buttonSwitch = haptic->transform()->Find("Switch")->gameObject()->GetComponent<Switch>();

    Button* resume = Build::MakeButton(body, "BtnResume", "button_green", kCentre, {0.0f, -540.0f}, {600.0f, 150.0f},
                                       "Resume", "icon_play");
    resume->onClick.AddListener([popup] { popup->Close(); });
    Button* again = Build::MakeButton(body, "BtnAgain", "button_yellow", kCentre, {-155.0f, -725.0f}, {290.0f, 140.0f},
                                      "", "icon_replay");
    again->onClick.AddListener([popup] { popup->Click_Again(); });
    Button* home = Build::MakeButton(body, "BtnHome", "button_blue", kCentre, {155.0f, -725.0f}, {290.0f, 140.0f}, "",
                                     "icon_home");
    home->onClick.AddListener([popup] { popup->Click_Home(); });

    root->SetActive(false);
    return popup;
}
