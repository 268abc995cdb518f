/*
 * Builds the shop as a hidden layer of the home canvas: two free video buttons, a row of coin
 * packs, a grid of gem packs and two video offers. Each button passes its index to the PanelShop
 * component, which also keeps the texts and rects of the cards under that index. A free button
 * opens its offer, and the offer's watch button then calls the shop. The offers are made after the
 * cards and need the shop component to exist. The restore component is attached outside the shop's
 * layer, so it does not depend on the shop being open.
 */
#include "scenes/home/ShopPanelBuilder.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Catalogue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Products.h"
#include "profile/Settings.h"
#include "scenes/Build.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PanelShop.h"
#include "screens/PopupRewardvideo.h"
#include "screens/PurchaseRestore.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
constexpr Vector2 kCentre{0.5f, 0.5f};

Text* Heading(Transform* parent, std::string name, std::string text, float y) {
    return Build::MakeText(parent, std::move(name), std::move(text), 46.0f, kCentre, {0.0f, y}, {980.0f, 70.0f},
                           TextAnchor::MiddleCenter, Palette::Mist);
}

// A pack card: picture, amount and price tag; the whole card is the button.
struct Card {
    // The pointers are null only until PackCard fills them; the caller then stores them in the
    // shop and adds the click handler.
    Button* button = nullptr;
    Text* value = nullptr;
    Text* cost = nullptr;
};

// The picture name is only a view. For the packs it points into a temporary string that lives just
// as long as the calling statement, so it must not be kept in the card.
Card PackCard(Transform* parent, std::string name, std::string_view picture, std::string_view priceIcon, Vector2 pos) {
    Card card;
    card.button = Build::MakeButton(parent, std::move(name), "panel", kCentre, pos, {320.0f, 320.0f});
    Transform* t = card.button->transform();
    Decor(t, "Picture", picture, {0.0f, 50.0f}, {160.0f, 160.0f});
    card.value = Build::MakeText(t, "Value", "0", 52.0f, kCentre, {0.0f, -56.0f}, {300.0f, 64.0f},
                                 TextAnchor::MiddleCenter, Palette::Ink);
    Image* tag = Decor(t, "Price", "button_green", {0.0f, -122.0f}, {260.0f, 66.0f});
    // With an icon the price moves 24 units right to make room for it on the tag; without one it
    // stays centred. Coin packs pass "gem" here, gem packs an empty name.
    const float textX = priceIcon.empty() ? 0.0f : 24.0f;
    if (!priceIcon.empty()) Decor(tag->transform(), "Icon", priceIcon, {-84.0f, 2.0f}, {50.0f, 50.0f});
    card.cost = Build::MakeText(tag->transform(), "Cost", "", 40.0f, kCentre, {textX, 4.0f}, {200.0f, 60.0f},
                                TextAnchor::MiddleCenter, Palette::Snow);
    return card;
}

// A video offer: a dimmed card with the reward and a watch button; the dim takes the pointer.
GameObject* VideoOffer(Transform* parent, std::string name, std::string text, std::string_view icon, PanelShop* shop,
                       int type) {
    GameObject* root = Build::UiFill(parent, std::move(name));
    root->AddComponent<Image>()->color = Palette::Dim;
    auto* offer = root->AddComponent<PopupRewardvideo>();
    // The component holds the very object it sits on, the whole offer including the dim.
    offer->Popuprewardvideo = root;
    Image* card = Build::MakeImage(root->transform(), "Card", "popup_bg", kCentre, {0.0f, 0.0f}, {760.0f, 620.0f});
    Transform* c = card->transform();
    Build::MakeText(c, "Title", "Free reward", 62.0f, {0.5f, 1.0f}, {0.0f, -66.0f}, {700.0f, 90.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    Decor(c, "Icon", icon, {0.0f, 70.0f}, {120.0f, 120.0f});
    Build::MakeText(c, "Info", std::move(text), 44.0f, kCentre, {0.0f, -40.0f}, {700.0f, 70.0f},
                    TextAnchor::MiddleCenter, Palette::Ink);
    // Watch spans -30 to 310 and Later -310 to -90, so the pair keeps equal margins on the card
    // with 60 units between them.
    Button* watch = Build::MakeButton(c, "Watch", "button_green", kCentre, {140.0f, -200.0f}, {340.0f, 130.0f}, "Watch",
                                      "icon_video");
    Button* close =
        Build::MakeButton(c, "Close", "button_grey", kCentre, {-200.0f, -200.0f}, {220.0f, 130.0f}, "Later");
    // Watching goes to the shop with the offer's type, 0 for gems and 1 for coins, while Later
    // involves only the offer itself. Both handlers copy what they use, as the parameters are gone
    // by the time of a click.
    watch->onClick.AddListener([shop, type] { shop->Click_Free(type); });
    close->onClick.AddListener([offer] { offer->ExitPanel(); });
    root->SetActive(false);
    return root;
}

}  // namespace

PanelShop* BuildShopPanel(Transform* canvas, PopupBuy* popupBuy) {
    CanvasGroup* group = nullptr;
    GameObject* root = HomeLayout::Layer(canvas, "PanelShop", &group);
    // A plain backdrop: it also takes the pointer so the home menu under it never reacts.
    root->AddComponent<Image>()->color = Palette::Night;
    // Created before the header, cards and offers because their handlers capture this pointer.
    auto* shop = root->AddComponent<PanelShop>();
    shop->canvasGroup = group;
    shop->popupBuy = popupBuy;
    Transform* t = root->transform();

    HomeLayout::PanelHeader(t, "SHOP", 700.0f, [shop] { shop->Close(); });

    Heading(t, "FreeHeading", "Free for a video", 590.0f);
    const char* freeNames[] = {"FreeGem", "FreeCoin"};
    const char* freeIcons[] = {"gem", "coin"};
    // The amounts are plain text here and again in the offers' texts further down. If a reward
    // changes, both places need the new number.
    const char* freeLabels[] = {"+3 Gems", "+19 Coins"};
    for (int i = 0; i < 2; ++i) {
        Button* free = Build::MakeButton(t, freeNames[i], "button_yellow", kCentre, {i == 0 ? -250.0f : 250.0f, 470.0f},
                                         {460.0f, 140.0f}, freeLabels[i], freeIcons[i]);
        // The list keeps the button's CanvasGroup, so a free button can be faded as a whole. Index
        // 0 is gems and 1 is coins, the same order as the offer types.
        shop->freeList[static_cast<size_t>(i)] = free->gameObject()->AddComponent<CanvasGroup>();
    }

    Heading(t, "CoinHeading", "Coins", 350.0f);
    for (int i = 0; i < HomeLayout::kCoinPacks; ++i) {
        // Pack 1 is in the middle: packs 0, 1 and 2 get x -345, 0 and 345. Cards are 320 wide,
        // which leaves 25 units between them.
        const float x = (i - 1) * 345.0f;
        Card card = PackCard(t, "CoinPack" + std::to_string(i), "coin_pack_" + std::to_string(i), "gem", {x, 160.0f});
        shop->textCoinValue[static_cast<size_t>(i)] = card.value;
        shop->textCoinCost[static_cast<size_t>(i)] = card.cost;
        shop->listTransformCoin[static_cast<size_t>(i)] = Build::Rect(card.button->gameObject());
        // The index is captured by value, since the loop variable changes and is gone before any
        // click. The card's amount and cost keep their initial "0" and empty text in this
        // function.
        card.button->onClick.AddListener([shop, i] { shop->Click_BuyCoin(i); });
    }

    Heading(t, "GemHeading", "Gems", -40.0f);
    for (int i = 0; i < static_cast<int>(Products::kGemPacks.size()); ++i) {
        // Three columns and two rows: pack 4 gets x 0 and y -575. The grid holds six packs; a
        // seventh, with index 6, would land exactly on pack 3.
        const float x = (i % 3 - 1) * 345.0f;
        const float y = i < 3 ? -230.0f : -575.0f;
        Card card = PackCard(t, "GemPack" + std::to_string(i), "gem_pack_" + std::to_string(i), "", {x, y});
        const auto id = static_cast<size_t>(i);
        const CatalogueProduct* product = Catalogue::FindProduct(Products::kGemPacks[id].product);
        // The price comes from the catalogue. A product it does not know leaves the tag blank, but
        // the card is still built and clickable.
        card.cost->text = product ? product->price : "";
        shop->textGemValue[id] = card.value;
        shop->textGemCost[id] = card.cost;
        shop->listTransformGem[id] = Build::Rect(card.button->gameObject());
        card.button->onClick.AddListener([shop, i] { shop->Click_BuyGem(i); });
    }

    // The video offers open over the shop from the two free buttons.
    shop->Popuprewardvideo = VideoOffer(t, "PopupRewardvideo", "Watch a video for 3 gems", "gem", shop, 0);
    shop->Popuprewardvideocoin = VideoOffer(t, "PopupRewardvideoCoin", "Watch a video for 19 coins", "coin", shop, 1);
    GameObject* gemOffer = shop->Popuprewardvideo;
    GameObject* coinOffer = shop->Popuprewardvideocoin;
    // The buttons were made before the offers existed, so their handlers are added now. The Button
    // is found again through the object that its CanvasGroup shares.
    shop->freeList[0]->gameObject()->GetComponent<Button>()->onClick.AddListener(
        [gemOffer] { gemOffer->GetComponent<PopupRewardvideo>()->OpenPanel(); });
    shop->freeList[1]->gameObject()->GetComponent<Button>()->onClick.AddListener(
        [coinOffer] { coinOffer->GetComponent<PopupRewardvideo>()->OpenPanel(); });
    // Hiding the root hides the cards and offers with it. The restore object made next hangs on
    // the canvas, so this does not switch it off.
    root->SetActive(false);
    // Unfinished store purchases are granted as soon as home runs, shop open or not.
    Build::UiObject(canvas, "PurchaseRestore")->AddComponent<PurchaseRestore>();
    return shop;
}
