#include "scenes/CommonUITemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/GetItem.h"
#include "shell/GetItemObject.h"

namespace {

using Build::Palette::Night;
using Build::Palette::Snow;

// Draws above every scene canvas.
constexpr int kOverlayOrder = 100;

// One pill of the currency display: icon and amount.
Text* CurrencyPill(Transform* parent, const char* name, const char* icon, Vector2 anchor, Vector2 pos) {
    Image* pill = Build::MakeImage(parent, name, "panel_dark", anchor, pos, {300.0f, 92.0f});
    pill->raycastTarget = false;
    Image* glyph = Build::MakeImage(pill->transform(), "Icon", icon, {0.0f, 0.5f}, {46.0f, 0.0f}, {80.0f, 80.0f});
    glyph->raycastTarget = false;
    return Build::MakeText(pill->transform(), "Value", "0", 46.0f, {0.5f, 0.5f}, {34.0f, 2.0f}, {200.0f, 80.0f},
                           TextAnchor::MiddleRight, Snow);
}

constexpr const char* kItemCoin = "Item/ItemCoin";
constexpr const char* kItemGem = "Item/ItemGem";

// One flying pickup icon (drawn from a pool, parented to the pickup object while it flies).
void BuildPickupIcon(GameObject& root, const char* sprite) {
    RectTransform* rect = EnsureRectTransform(&root);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {72.0f, 72.0f};
    auto* image = root.AddComponent<Image>();
    image->sprite = LoadSprite(sprite);
    image->raycastTarget = false;
}

void BuildCommonUI(GameObject& root) {
    Canvas* canvas = Build::FitWhole(Build::AddCanvas(root, kOverlayOrder));
    Transform* top = root.transform();
    auto* ui = root.AddComponent<CommonUI>();
    ui->canvas = canvas;

    // Currency display, shown by the screens that want it.
    GameObject* coinGemObject = Build::UiFill(top, "CoinGem");
    auto* coinGem = coinGemObject->AddComponent<CoinGem>();
    coinGem->textCoin = CurrencyPill(coinGemObject->transform(), "Coin", "coin", {0.0f, 1.0f}, {190.0f, -96.0f});
    coinGem->textGem = CurrencyPill(coinGemObject->transform(), "Gem", "gem", {1.0f, 1.0f}, {-190.0f, -96.0f});
    coinGem->canvasGroup = coinGemObject->AddComponent<CanvasGroup>();
    coinGem->canvasGroup->blocksRaycasts = false;
    coinGemObject->SetActive(false);
    ui->_CoinGem = coinGem;

    // Pickups fly above the counters, from where a reward came from to the pill's icon.
    GameObject* getItemObject = Build::UiFill(top, "GetItem");
    auto* getItem = getItemObject->AddComponent<GetItem>();
    getItem->posCoin = {-350.0f, 864.0f};
    getItem->posGem = {350.0f, 864.0f};
    getItem->targetCoin = Build::Rect(coinGem->textCoin->transform()->parent()->Find("Icon")->gameObject());
    getItem->targetGem = Build::Rect(coinGem->textGem->transform()->parent()->Find("Icon")->gameObject());
    getItem->_itemCoin = getItemObject->AddComponent<GetItemObject>();
    getItem->_itemCoin->itemGetType = ItemGetType::Coin;
    getItem->_itemCoin->pItem = Resources::LoadTemplate(kItemCoin);
    getItem->_itemGem = getItemObject->AddComponent<GetItemObject>();
    getItem->_itemGem->itemGetType = ItemGetType::Gem;
    getItem->_itemGem->pItem = Resources::LoadTemplate(kItemGem);
    ui->_GetItem = getItem;

    // Toast: a 200-unit strip hanging from the top edge; anchored Y 200 lifts it out of sight.
    GameObject* toastObject =
        Build::UiObject(top, "Toast", {0.5f, 1.0f}, {0.0f, CommonUI::kToastHiddenY}, {1080.0f, 200.0f});
    RectTransform* toast = Build::Rect(toastObject);
    toast->pivot = {0.5f, 1.0f};
    Image* box = Build::MakeImage(toastObject->transform(), "Box", "panel_dark", {0.5f, 1.0f}, {0.0f, -100.0f},
                                  {920.0f, 132.0f});
    box->raycastTarget = false;
    // A second layer of the translucent panel, so the counters under the toast do not show through.
    Build::Decor(box->transform(), "Backing", "panel_dark", {}, {920.0f, 132.0f});
    ui->toast = toast;
    ui->textToast = Build::MakeText(box->transform(), "Text", "", 48.0f, {0.5f, 0.5f}, {0.0f, 2.0f}, {860.0f, 120.0f},
                                    TextAnchor::MiddleCenter, Snow);
    // A line longer than the box breaks onto a second one instead of running past its edges.
    ui->textToast->horizontalOverflow = HorizontalWrapMode::Wrap;

    // Loading overlay: dims and blocks the screen while the spinner turns.
    GameObject* loadingObject = Build::UiFill(top, "Loading");
    auto* group = loadingObject->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    loadingObject->AddComponent<Image>()->color = Build::Palette::Dim;
    Image* spinner =
        Build::Decor(loadingObject->transform(), "Spinner", "spinner", {}, {180.0f, 180.0f}, Build::Palette::Sky);
    loadingObject->SetActive(false);
    ui->canvasGroupLoading = group;
    ui->loading = Build::Rect(spinner->gameObject());

    // Opening fade: opaque night blue over everything, faded away once per run.
    GameObject* fadeObject = Build::UiFill(top, "Fade");
    auto* fade = fadeObject->AddComponent<Image>();
    fade->color = Night;
    ui->fade = fade;

    GameObject* events = root.scene()->CreateObject("EventSystem", top);
    events->AddComponent<EventSystem>();
    ui->eventSystem = events;
}

}  // namespace

void RegisterCommonUITemplate() {
    Resources::RegisterTemplate(kItemCoin,
                                Template("ItemCoin", [](GameObject& root) { BuildPickupIcon(root, "coin"); }));
    Resources::RegisterTemplate(kItemGem, Template("ItemGem", [](GameObject& root) { BuildPickupIcon(root, "gem"); }));
    Resources::RegisterTemplate("CommonUI", Template("CommonUI", BuildCommonUI));
}
