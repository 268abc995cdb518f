/*
 * Turns the plain card of the home menu into a live profile card by adding a MyInfo component and
 * handing it the card's labels, avatar and a new EXP bar. The home menu must be built first, and
 * the page too if the card is to get its icon scroll.
 */
#include "scenes/home/MyInfoBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "screens/CtrHome.h"
#include "screens/MyInfo.h"
#include "screens/PanelMyPage.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;

// The EXP bar beside the level on the card.
Slider* ExpBar(Transform* card) {
    return Build::MakeProgressBar(card, "ExpBar", {150.0f, 10.0f}, {360.0f, 32.0f}, 3.0f);
}

}  // namespace

MyInfo* BuildMyInfo(CtrHome* home, PanelMyPage* page) {
    // The card is found as the parent of the nickname label, so that label must stay a direct
    // child of the card.
    Transform* card = home && home->textNickName ? home->textNickName->transform()->parent() : nullptr;
    if (!card) {
        Debug::LogError("BuildMyInfo: the home menu has no profile card");
        return nullptr;
    }
    GameObject* object = card->gameObject();
    auto* info = object->AddComponent<MyInfo>();
    info->canvasGroup = object->AddComponent<CanvasGroup>();
    info->textName = home->textNickName;
    info->textLv = home->textLevel;
    if (Transform* avatar = card->Find("Avatar")) {
        Image* icon = avatar->gameObject()->GetComponent<Image>();
        // White replaces the Mist tint the menu gave its placeholder avatar.
        icon->color = Color::white();
        Build::Rect(avatar->gameObject())->sizeDelta = {150.0f, 150.0f};
        info->imageIcon = icon;
    }
    info->slider = ExpBar(card);
    info->panelMyPageScroll = page ? page->panelMyPageScroll : nullptr;
    home->_MyInfo = info;
    return info;
}
