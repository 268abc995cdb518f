#include "scenes/home/SettingsPanel.h"

#include <string>

#include "field/AudioBar.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/SettingsRows.h"
#include "scenes/home/HomeLayout.h"
#include "screens/CtrHome.h"
#include "shell/ButtonBase.h"
#include "shell/Switch.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;
using HomeLayout::kTop;

// The panel rests on the bottom edge, wholly in sight when open; posCloseY puts it just out of sight.
constexpr float kPanelHeight = 960.0f;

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

    home->posOpenY = 0.0f;
    home->posCloseY = -kPanelHeight;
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

    BuildVolumeRow(p, "MusicVolume", "icon_music", kTop, -200.0f, 860.0f, AudioBar::SliderType::Music);
    BuildVolumeRow(p, "EffectVolume", "icon_sound", kTop, -330.0f, 860.0f, AudioBar::SliderType::Effect);
    // The haptic switch is the grid's last cell, shown only where the device can vibrate.
    home->settingObjHaptic = BuildComfortGrid(p, kTop, -580.0f, 860.0f);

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
