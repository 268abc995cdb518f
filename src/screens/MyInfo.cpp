/*
 * Copies the stored profile into the card's widgets and reveals the card with two short tweens,
 * which a later refill replaces.
 */
#include "screens/MyInfo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "screens/PanelMyPageScroll.h"
#include "screens/PanelMyPageScrollContent.h"

std::string MyInfo::LevelText(int level) { return "Lv. " + std::to_string(level); }

void MyInfo::Awake() {
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    gameObject()->SetActive(false);
}

void MyInfo::SetMyInfo() {
    if (imageIcon && panelMyPageScroll && !panelMyPageScroll->contents.empty()) {
        // The picture is borrowed from the carousel's own entry; with no carousel, or an empty
        // one, the card keeps the sprite it has.
        const PanelMyPageScrollContent* icon =
            panelMyPageScroll->contents[static_cast<size_t>(panelMyPageScroll->ChosenIcon())];
        if (icon->imageIcon) imageIcon->sprite = icon->imageIcon->sprite;
    }
    gameObject()->SetActive(true);
    if (canvasGroup) {
        // A refill may come while the last fade still runs; dropping it first keeps two tweens
        // from driving one alpha.
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 1.0f, kShowSeconds).SetEase(Ease::OutSine);
    }
    // Read once, so the caption and the bar's fraction belong to the same level.
    const int level = GameData::PlayerLevel();
    if (textName) textName->text = GameData::NickName();
    if (textLv) textLv->text = LevelText(level);
    if (slider) {
        KillTweens(slider);
        TweenValue(slider, GameData::ExpFraction(level), kShowSeconds).SetEase(Ease::InOutCubic);
    }
}
