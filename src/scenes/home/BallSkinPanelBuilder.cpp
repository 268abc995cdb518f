/*
 * Builds the ball skin panel of the home screen and the template for one card in its list.
 * RegisterBallSkinSlot stores the card builder under a path, and BuildBallSkinPanel loads it from
 * there, so the registration has to come first. The panel gets the template, a placement function,
 * the skin data and the matching sprites; no cards are created here. Each card carries a
 * PanelBallSkinList with pointers to the parts that differ from skin to skin.
 */
#include "scenes/home/BallSkinPanelBuilder.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BallSkinTable.h"
#include "scenes/Build.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PanelBallSkin.h"
#include "screens/PanelBallSkinList.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
constexpr Vector2 kCentre{0.5f, 0.5f};
// Shared by registration and loading, so the two cannot drift apart.
constexpr const char* kSlot = "Panel/BallSkinSlot";

// Grid pitch, not card size: a card is 20 units smaller each way, which leaves a gap of 20 between
// neighbours.
constexpr Vector2 kCell{320.0f, 330.0f};
constexpr int kColumns = 3;
constexpr float kGridTop = 520.0f;

// One skin card: picture, name, and one of: chosen mark, "Choose", price, video progress.
void BuildSlot(GameObject& root) {
    RectTransform* rect = EnsureRectTransform(&root);
    rect->anchorMin = rect->anchorMax = kCentre;
    rect->sizeDelta = {kCell.x - 20.0f, kCell.y - 20.0f};
    auto* image = root.AddComponent<Image>();
    image->sprite = LoadSprite("panel");
    // Slicing needs a border to keep the corners unstretched; a sprite without one keeps the
    // default type.
    if (!image->sprite->border.empty()) image->type = Image::Type::Sliced;
    auto* button = root.AddComponent<Button>();
    // The button is on the card's root, so the whole card is the press area and the footers below
    // need no button of their own.
    button->targetGraphic = image;
    auto* row = root.AddComponent<PanelBallSkinList>();
    row->button = button;
    Transform* t = root.transform();

    Image* ball = Decor(t, "Ball", "skin_Basic", {0.0f, 60.0f}, {64.0f, 64.0f});
    // Enlarges the picture by scale while its rect stays 64 units: it shows about 141 wide, from y
    // -10 to 130, just above the name.
    ball->transform()->localScale(Vector3{2.2f, 2.2f, 1.0f});
    row->imageBall = ball;
    row->textName = Build::MakeText(t, "Name", "", 40.0f, kCentre, {0.0f, -48.0f}, {280.0f, 56.0f},
                                    TextAnchor::MiddleCenter, Palette::Ink);

    // First of four footers built on the same spot: chosen, choose, cost and ads. All are left
    // active in the template, so whoever fills a card must show one and hide the other three.
    GameObject* chosen = Build::UiObject(t, "Selected", kCentre, {0.0f, -112.0f}, {250.0f, 64.0f});
    Decor(chosen->transform(), "Face", "button_blue", {}, {250.0f, 64.0f});
    Decor(chosen->transform(), "Check", "icon_check", {-86.0f, 2.0f}, {44.0f, 44.0f});
    Build::MakeText(chosen->transform(), "Label", "Chosen", 36.0f, kCentre, {22.0f, 4.0f}, {180.0f, 56.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    row->selected = chosen;

    GameObject* choose = Build::UiObject(t, "Select", kCentre, {0.0f, -112.0f}, {250.0f, 64.0f});
    Decor(choose->transform(), "Face", "button_grey", {}, {250.0f, 64.0f});
    Build::MakeText(choose->transform(), "Label", "Choose", 36.0f, kCentre, {0.0f, 4.0f}, {230.0f, 56.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    row->select = choose;

    GameObject* cost = Build::UiObject(t, "Cost", kCentre, {0.0f, -112.0f}, {250.0f, 64.0f});
    Decor(cost->transform(), "Face", "button_green", {}, {250.0f, 64.0f});
    // Coin is index 0 and gem index 1. They overlap exactly, so only one may be visible at a time.
    row->costIcon[0] = Decor(cost->transform(), "Coin", "coin", {-86.0f, 2.0f}, {50.0f, 50.0f})->gameObject();
    row->costIcon[1] = Decor(cost->transform(), "Gem", "gem", {-86.0f, 2.0f}, {50.0f, 50.0f})->gameObject();
    row->textCost = Build::MakeText(cost->transform(), "Value", "0", 38.0f, kCentre, {24.0f, 4.0f}, {180.0f, 56.0f},
                                    TextAnchor::MiddleCenter, Palette::Snow);
    row->objCost = cost;

    GameObject* ads = Build::UiObject(t, "Ads", kCentre, {0.0f, -112.0f}, {250.0f, 70.0f});
    Decor(ads->transform(), "Track", "bar_bg", {}, {250.0f, 70.0f});
    Image* fill = Decor(ads->transform(), "Fill", "bar_fill", {}, {250.0f, 70.0f});
    // A filled image reveals part of itself from one side, so progress is shown without resizing
    // the bar or squeezing its rounded ends.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    row->sliderAds = fill;
    Decor(ads->transform(), "Video", "icon_video", {-92.0f, 0.0f}, {44.0f, 44.0f});
    row->textAdsFree = Build::MakeText(ads->transform(), "Free", "", 28.0f, kCentre, {14.0f, 0.0f}, {200.0f, 70.0f},
                                       TextAnchor::MiddleCenter, Palette::Snow);
    // "FREE" over "n/3", both at least the legible size: the lines close up to fit the bar.
    row->textAdsFree->lineSpacing = 0.8f;
    row->objAds = ads;
}

}  // namespace

void RegisterBallSkinSlot() { Resources::RegisterTemplate(kSlot, Template("BallSkinSlot", BuildSlot)); }

// Wires the panel and leaves it inactive, so it stays unseen until something activates it. The
// popup is only passed on; it is neither created nor changed here.
PanelBallSkin* BuildBallSkinPanel(Transform* canvas, PopupBuy* popupBuy) {
    CanvasGroup* group = nullptr;
    GameObject* root = HomeLayout::Layer(canvas, "PanelBallSkin", &group);
    root->AddComponent<Image>()->color = Palette::Night;
    auto* panel = root->AddComponent<PanelBallSkin>();
    panel->canvasGroup = group;
    panel->popupBuy = popupBuy;
    Transform* t = root->transform();

    HomeLayout::PanelHeader(t, "BALLS", 700.0f, [panel] { panel->Close(); });

    GameObject* list = Build::UiObject(t, "List", kCentre, {}, {kCell.x * kColumns, kCell.y * 4.0f});
    panel->listTransform = list->transform();
    panel->pListSlot = Resources::LoadTemplate(kSlot);
    panel->placeRow = [](int index, GameObject* row) {
        const int column = index % kColumns;
        const int line = index / kColumns;
        Build::Rect(row)->anchoredPosition = {(column - 1) * kCell.x, kGridTop - kCell.y * 0.5f - line * kCell.y};
    };
    panel->ballDatas = BallSkinTable();
    // One sprite per skin in the same order, so an index into ballDatas also fits ballSprites.
    // Anything that reorders one list must reorder the other.
    for (const BallSkinData& skin : panel->ballDatas) panel->ballSprites.push_back(LoadSprite(skin.SpriteName()));
    root->SetActive(false);
    return panel;
}
