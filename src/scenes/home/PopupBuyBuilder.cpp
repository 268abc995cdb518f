/*
 * Assembles the purchase confirmation on a canvas of its own and stores its parts in the PopupBuy
 * component, which sits on the same root as the dim. The picture areas for packs, ball skins and
 * icons share one spot on the card, so they are stored separately. The buttons call back into the
 * component, the sprite lists are loaded in index order, and the reset comes last, when the fields
 * it may need are set.
 */
#include "scenes/home/PopupBuyBuilder.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Products.h"
#include "scenes/Build.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PopupBuy.h"

namespace {

namespace Palette = Build::Palette;
constexpr Vector2 kCentre{0.5f, 0.5f};
// Above the home canvas and its panels, below the exit popup and the common overlay.
constexpr int kPopupBuyOrder = 40;

}  // namespace

PopupBuy* BuildPopupBuy(Scene& scene) {
    Canvas* canvas = Build::FitWhole(Build::MakeCanvas(scene, "PopupBuy", kPopupBuyOrder));
    GameObject* root = Build::UiFill(canvas->transform(), "Root");
    auto* popupBuy = root->AddComponent<PopupBuy>();
    popupBuy->canvasGroup = root->AddComponent<CanvasGroup>();
    // The dim takes every press behind the popup: nothing under it reacts.
    root->AddComponent<Image>()->color = Palette::Dim;

    Image* card = Build::MakeImage(root->transform(), "Popup", "popup_bg", kCentre, {0.0f, 0.0f}, {820.0f, 760.0f});
    // The card's rect is kept apart from the root, so the card can be moved or scaled while the
    // dim still fills the screen.
    popupBuy->popup = Build::Rect(card->gameObject());
    Transform* c = card->transform();
    popupBuy->textTitle = Build::MakeText(c, "Title", "Get?", 68.0f, {0.5f, 1.0f}, {0.0f, -80.0f}, {760.0f, 100.0f},
                                          TextAnchor::MiddleCenter, Palette::Snow);

    // What is bought and for what, under the question: "Fire ball, 300" and the coin.
    popupBuy->textPrice = Build::MakeText(c, "Price", "", 50.0f, kCentre, {0.0f, 168.0f}, {720.0f, 70.0f},
                                          TextAnchor::MiddleCenter, Palette::Ink);
    popupBuy->imagePrice = Build::Decor(c, "PriceIcon", "coin", {0.0f, 168.0f}, {60.0f, 60.0f});
    popupBuy->spriteCoinIcon = LoadSprite("coin");
    popupBuy->spriteGemIcon = LoadSprite("gem");

    GameObject* coinGroup = Build::UiObject(c, "CoinGroup", kCentre, {0.0f, -20.0f}, {600.0f, 320.0f});
    popupBuy->coinGroup = coinGroup;
    Image* pack = Build::Decor(coinGroup->transform(), "Pack", "", {0.0f, 60.0f}, {160.0f, 160.0f});
    // 160 units at scale 1.3 show as 208, so the picture ends 44 below the group's centre and the
    // amount's box starts 60 below it.
    pack->transform()->localScale(Vector3{1.3f, 1.3f, 1.0f});
    popupBuy->imageCoin = pack;
    popupBuy->textValue = Build::MakeText(coinGroup->transform(), "Value", "0", 72.0f, kCentre, {0.0f, -105.0f},
                                          {560.0f, 90.0f}, TextAnchor::MiddleCenter, Palette::Ink);

    GameObject* ballGroup = Build::UiObject(c, "BallSkinGroup", kCentre, {0.0f, -20.0f}, {300.0f, 300.0f});
    popupBuy->ballSkinGroup = ballGroup;
    Image* ball = Build::Decor(ballGroup->transform(), "Ball", "", {}, {64.0f, 64.0f});
    // The 64-unit ball shows at 224 units, inside the 300-unit group.
    ball->transform()->localScale(Vector3{3.5f, 3.5f, 1.0f});
    popupBuy->imageBall = ball;

    Image* icon = Build::Decor(c, "Icon", "", {0.0f, -20.0f}, {200.0f, 200.0f});
    popupBuy->imageIcon = icon;

    Button* cancel =
        Build::MakeButton(c, "Cancel", "button_red", kCentre, {-190.0f, -250.0f}, {320.0f, 140.0f}, "Cancel");
    Button* ok = Build::MakeButton(c, "OK", "button_green", kCentre, {190.0f, -250.0f}, {320.0f, 140.0f}, "OK");
    popupBuy->buttonOK = ok;
    // The handlers copy the pointer. Capturing the local by reference would leave it dangling once
    // this function returns.
    ok->onClick.AddListener([popupBuy] { popupBuy->Click_OK(); });
    cancel->onClick.AddListener([popupBuy] { popupBuy->Click_Cancel(); });

    // The position in each list is the number in the sprite's name: spriteCoin[2] is
    // "coin_pack_2". Keep the loops counting from 0 without gaps.
    for (int i = 0; i < HomeLayout::kCoinPacks; ++i)
        popupBuy->spriteCoin.push_back(LoadSprite("coin_pack_" + std::to_string(i)));
    for (int i = 0; i < static_cast<int>(Products::kGemPacks.size()); ++i)
        popupBuy->spriteGem.push_back(LoadSprite("gem_pack_" + std::to_string(i)));
    for (int i = 0; i < HomeLayout::kProfileIcons; ++i)
        popupBuy->spriteIcon.push_back(LoadSprite(HomeLayout::IconSprite(i)));
    // Stays after the last field is filled, so the reset never meets a half-built popup.
    popupBuy->UIReset();
    return popupBuy;
}
