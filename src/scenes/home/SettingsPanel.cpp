#include "scenes/home/SettingsPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "shell/AudioBar.h"
#include "shell/ButtonBase.h"
#include "shell/CtrHome.h"
#include "shell/Switch.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;
using HomeLayout::kTop;

constexpr Color kMuted{0.231f, 0.196f, 0.325f, 1.0f};
// The panel rests on the bottom edge; posCloseY puts it just out of sight.
constexpr float kPanelHeight = 930.0f;

void VolumeRow(Transform* body, std::string name, std::string_view iconSprite, float y, AudioBar::SliderType type) {
    GameObject* row = Build::UiObject(body, std::move(name), kTop, {0.0f, y}, {860.0f, 110.0f});
    Transform* r = row->transform();
    Decor(r, "Pill", "panel_dark", {}, {860.0f, 110.0f});
    Image* icon = Decor(r, "Icon", iconSprite, {-350.0f, 0.0f}, {72.0f, 72.0f});
    Image* muted = Decor(icon->transform(), "Muted", "icon_close", {26.0f, -24.0f}, {44.0f, 44.0f}, Palette::Coral);

    GameObject* bar = Build::UiObject(r, "Bar", kCentre, {50.0f, 0.0f}, {620.0f, 40.0f});
    Image* track = bar->AddComponent<Image>();
    track->sprite = LoadSprite("bar_bg");
    track->type = Image::Type::Sliced;
    GameObject* fillArea = Build::UiFill(bar->transform(), "FillArea", 4.0f);
    Image* fill = Decor(fillArea->transform(), "Fill", "bar_fill", {}, {}, Palette::Mint);
    Build::Rect(fill->gameObject())->Stretch();
    GameObject* handleArea = Build::UiFill(bar->transform(), "HandleArea");
    Image* knob = Decor(handleArea->transform(), "Handle", "slider_knob", {}, {64.0f, 64.0f});

    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = Build::Rect(fill->gameObject());
    slider->handleRect = Build::Rect(knob->gameObject());
    // After the slider, so it reads the value the slider has just taken from the pointer.
    auto* audio = bar->AddComponent<AudioBar>();
    audio->sliderType = type;
    audio->audioIcon = icon;
    audio->iconMude = muted;
    audio->colorOn = Palette::Snow;
    audio->colorMute = kMuted;
}

GameObject* HapticRow(Transform* body, float y) {
    GameObject* row = Build::UiObject(body, "HapticRow", kTop, {0.0f, y}, {860.0f, 110.0f});
    Transform* r = row->transform();
    Decor(r, "Pill", "panel_dark", {}, {860.0f, 110.0f});
    Image* icon = Decor(r, "Icon", "icon_vibrate", {-350.0f, 0.0f}, {72.0f, 72.0f});
    Image* track = Build::MakeImage(r, "Switch", "white", kCentre, {280.0f, 0.0f}, {180.0f, 70.0f});
    auto* toggle = track->gameObject()->AddComponent<Switch>();
    Image* handle = Decor(track->transform(), "Handle", "circle", {Switch::kHandleX, 0.0f}, {64.0f, 64.0f});
    toggle->icon = icon;
    toggle->spriteIcon = {LoadSprite("icon_vibrate"), LoadSprite("icon_vibrate")};
    toggle->stwitchButton = handle->transform();
    toggle->imageHandle = handle;
    toggle->imageBg = track;
    return row;
}

}  // namespace

void BuildSettingsPanel(Transform* canvas, CtrHome* home) {
    // Over the menu while the panel is open: the menu takes no touches.
    GameObject* lock = Build::UiFill(canvas, "LockScreen");
    lock->AddComponent<Image>()->color = Color::white().WithAlpha(0.0f);
    lock->SetActive(false);
    home->lockScreen = lock;

    // The dim's own alpha runs 0..1; the layer above it caps how dark that gets.
    GameObject* dimLayer = Build::UiFill(canvas, "SettingDimLayer");
    dimLayer->AddComponent<CanvasGroup>()->alpha = Palette::Dim.a;
    GameObject* dim = Build::UiFill(dimLayer->transform(), "SettingDim");
    auto* dimImage = dim->AddComponent<Image>();
    dimImage->color = Palette::Dim.WithAlpha(0.0f);
    dim->SetActive(false);
    home->settingDim = dimImage;

    Image* panel = Build::MakeImage(canvas, "PanelSetting", "panel", HomeLayout::kBottom, {0.0f, home->posCloseY},
                                    {1000.0f, kPanelHeight}, Palette::Navy);
    RectTransform* rect = Build::Rect(panel->gameObject());
    rect->pivot = {0.5f, 0.0f};
    home->panelSetting = rect;
    Transform* p = panel->transform();

    Build::MakeText(p, "Title", "SETTINGS", 64.0f, kTop, {0.0f, -80.0f}, {700.0f, 90.0f}, TextAnchor::MiddleCenter,
                    Palette::Snow);
    ButtonBase* close = HomeLayout::MakeHomeButton(p, "Close", "button_round", {1.0f, 1.0f}, {-80.0f, -80.0f},
                                                   {100.0f, 100.0f}, "", "icon_close");
    close->onClick.AddListener([home] { home->Click_Settings(); });

    VolumeRow(p, "MusicVolume", "icon_music", -200.0f, AudioBar::SliderType::Music);
    VolumeRow(p, "EffectVolume", "icon_sound", -330.0f, AudioBar::SliderType::Effect);
    // Hidden on the home screen, so it sits below the links rather than leaving a gap above them.
    home->settingObjHaptic = HapticRow(p, -600.0f);

    struct Link {
        const char* name;
        const char* label;
        float x;
        void (CtrHome::*click)();
    };
    const Link links[] = {
        {"Review", "Rate", -300.0f, &CtrHome::Click_Review},
        {"OtherGames", "Games", 0.0f, &CtrHome::Click_OtherGames},
        {"Social", "Social", 300.0f, &CtrHome::Click_Facebook},
    };
    for (const Link& l : links) {
        ButtonBase* button = HomeLayout::MakeHomeButton(p, l.name, "button_blue", kTop, {l.x, -470.0f},
                                                        {285.0f, 120.0f}, l.label, "icon_link");
        const auto click = l.click;
        button->onClick.AddListener([home, click] { (home->*click)(); });
    }
}
