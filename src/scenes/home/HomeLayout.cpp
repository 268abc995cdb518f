/*
 * Puts the home screen's shared measures and styles on top of the general Build helpers, so that
 * its panels get the same springy buttons, header and full-screen layers.
 */
#include "scenes/home/HomeLayout.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ButtonBase.h"

namespace HomeLayout {

std::string IconSprite(int i) {
    // "profile_", two digits and the terminator take 11 of the 16 bytes. A number of up to seven
    // digits fits, and snprintf cuts a longer one instead of overrunning.
    char name[16];
    std::snprintf(name, sizeof name, "profile_%02d", i);
    return name;
}

ButtonBase* MakeHomeButton(Transform* parent, std::string name, std::string_view sprite, Vector2 anchor, Vector2 pos,
                           Vector2 size, std::string label, std::string_view icon) {
    return Build::MakeButton<ButtonBase>(parent, std::move(name), sprite, anchor, pos, size, std::move(label), icon,
                                         0.4f);
}

void PanelHeader(Transform* panel, std::string title, float y, std::function<void()> onClose) {
    Build::MakeText(panel, "Title", std::move(title), 84.0f, kCentre, {0.0f, y}, {600.0f, 110.0f},
                    TextAnchor::MiddleCenter, Build::Palette::Snow);
    // Shares y with the title, so both move together when a panel picks another height.
    Button* close =
        Build::MakeButton(panel, "Close", "button_round", kCentre, {430.0f, y}, {120.0f, 120.0f}, "", "icon_close");
    close->onClick.AddListener(std::move(onClose));
}

GameObject* Layer(Transform* parent, std::string name, CanvasGroup** group) {
    GameObject* layer = Build::UiFill(parent, std::move(name));
    // A caller that passes no pointer gets a layer to which no CanvasGroup is added here.
    if (group) *group = layer->AddComponent<CanvasGroup>();
    return layer;
}

}  // namespace HomeLayout
