/*
 * Builds the profile page as a hidden layer and connects its two controllers: PanelMyPage for the
 * name, level and statistics, and PanelMyPageScroll for the icon carousel and its purchases. The
 * builders here create objects and store pointers to them in those controllers; clicks are
 * forwarded to controller methods. The two meet in BuildMyPagePanel, where the scroll gets a
 * callback that switches the page's info group and both get the same purchase popup. The scroll
 * has to exist before the icon buttons, which write into its fields.
 */
#include "scenes/home/MyPagePanelBuilder.h"

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/CostType.h"
#include "scenes/Build.h"
#include "scenes/GameServicesUI.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PanelMyPage.h"
#include "screens/PanelMyPageScroll.h"
#include "screens/PanelMyPageScrollContent.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;

// The price of one profile icon; its index in kIconPrices is also the number of its picture, so
// reordering rows moves prices to other pictures.
struct IconPrice {
    CostType costType;
    int cost;
};

// Icon 0 is everyone's; the rest cost a few games' coins (a game brings about 25 to 60) or a
// small gem pack. Every locked icon has a price it can be bought for.
constexpr std::array<IconPrice, HomeLayout::kProfileIcons> kIconPrices = {{
    {CostType::Default, 0},
    {CostType::Coin, 100},
    {CostType::Coin, 150},
    {CostType::Coin, 200},
    {CostType::Coin, 250},
    {CostType::Coin, 300},
    {CostType::Coin, 400},
    {CostType::Coin, 500},
    {CostType::Gem, 20},
    {CostType::Gem, 30},
    {CostType::Gem, 40},
    {CostType::Gem, 60},
}};

constexpr float kCarouselY = 470.0f;
constexpr float kIconSide = 220.0f;
// Distance between the centres of neighbouring icons. It exceeds kIconSide by 60, and a frame is
// 36 wider than its icon, so neighbouring frames stay 24 apart.
constexpr float kIconSpacing = 280.0f;

// Swipe area, centre frame, and the strip with one icon per picture.
PanelMyPageScroll* BuildCarousel(Transform* page) {
    // The area has no sprite and zero alpha: it is there to give the carousel a 1080 by 380
    // surface, not to be seen.
    Image* area = Build::MakeImage(page, "Carousel", "", kCentre, {0.0f, kCarouselY}, {1080.0f, 380.0f},
                                   Color{0.0f, 0.0f, 0.0f, 0.0f});
    auto* scroll = area->gameObject()->AddComponent<PanelMyPageScroll>();
    // Must equal the step used to place the icons below, or the scroll's idea of an icon's
    // position drifts further off with each icon.
    scroll->contentSizeWidth = kIconSpacing;

    GameObject* center = Build::UiObject(area->transform(), "Center", kCentre, {}, {kIconSide, kIconSide});
    scroll->centerTransform = center->transform();
    Decor(center->transform(), "Disc", "circle", {}, {kIconSide + 50.0f, kIconSide + 50.0f}, Palette::Navy);
    // The strip is a child of the centre frame, so a strip at x 0 puts icon 0 exactly on the disc.
    // The disc is added before it and is drawn behind the icons.
    GameObject* strip = Build::UiObject(center->transform(), "Content", kCentre, {}, {kIconSide, kIconSide});
    scroll->contentTransform = Build::Rect(strip);

    // Icon i sits at 280 * i on the strip: icon 3 is at 840, so the strip has to stand at -840 to
    // bring it to the centre. The array's size is fixed to kProfileIcons, so a new picture needs a
    // price row; a row left out would be value-initialised, not rejected.
    for (int i = 0; i < static_cast<int>(kIconPrices.size()); ++i) {
        GameObject* object = Build::UiObject(strip->transform(), "Icon" + std::to_string(i), kCentre,
                                             {kIconSpacing * static_cast<float>(i), 0.0f}, {kIconSide, kIconSide});
        auto* icon = object->AddComponent<PanelMyPageScrollContent>();
        // The frame is the icon's first child: drawn behind its picture.
        GameObject* frame =
            Decor(object->transform(), "Frame", "ring", {}, {kIconSide + 36.0f, kIconSide + 36.0f}, Palette::Gold)
                ->gameObject();
        frame->SetActive(false);
        icon->selectFrame = frame;
        icon->imageIcon = Decor(object->transform(), "Picture", HomeLayout::IconSprite(i), {}, {kIconSide, kIconSide});
        // Added after the picture so that it is drawn over it, at the lower right corner of the
        // icon.
        Image* lock = Decor(object->transform(), "Lock", "circle", {70.0f, -70.0f}, {84.0f, 84.0f}, Palette::Navy);
        Decor(lock->transform(), "Icon", "icon_lock", {}, {50.0f, 50.0f}, Palette::Snow);
        icon->lockMark = lock->gameObject();
        icon->costType = kIconPrices[static_cast<size_t>(i)].costType;
        icon->cost = kIconPrices[static_cast<size_t>(i)].cost;
        // Appending in loop order keeps contents[i], picture i and price row i in step.
        scroll->contents.push_back(icon);
    }
    return scroll;
}

// A price button: the currency's icon and the price label.
Button* PriceButton(Transform* parent, std::string name, std::string_view face, std::string_view icon, Text** label) {
    // Placed at the centre of its parent, since the buy buttons share one spot. The price label is
    // returned through label, which is written without a check and so must not be null; the "0" is
    // a placeholder for the real price.
    Button* button = Build::MakeButton(parent, std::move(name), face, kCentre, {}, {380.0f, 130.0f});
    Decor(button->transform(), "Icon", icon, {-110.0f, 2.0f}, {70.0f, 70.0f});
    *label = Build::MakeText(button->transform(), "Cost", "0", 56.0f, kCentre, {40.0f, 6.0f}, {240.0f, 100.0f},
                             TextAnchor::MiddleCenter, Palette::Snow);
    return button;
}

// Choose, chosen and the buy buttons, at the same place: one of them shows at a time.
Transform* BuildIconButtons(Transform* page, PanelMyPageScroll* scroll) {
    // The group is 140 high at y 190, and the hint hangs 120 below its centre, at page height 70.
    // That is where the info group has its name line (y 90), so the two groups are not meant to be
    // visible together.
    GameObject* group = Build::UiObject(page, "IconButtons", kCentre, {0.0f, 190.0f}, {400.0f, 140.0f});
    Transform* g = group->transform();
    Button* select = Build::MakeButton(g, "Select", "button_green", kCentre, {}, {380.0f, 130.0f}, "Choose");
    select->onClick.AddListener([scroll] { scroll->Click_Select(); });
    scroll->btnSelect = select->gameObject();

    Image* selected = Decor(g, "Selected", "button_grey", {}, {380.0f, 130.0f});
    Decor(selected->transform(), "Check", "icon_check", {-110.0f, 2.0f}, {64.0f, 64.0f});
    Build::MakeText(selected->transform(), "Label", "Chosen", 54.0f, kCentre, {30.0f, 6.0f}, {260.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    scroll->btnSelected = selected->gameObject();

    // The three buy buttons call the same Click_Buy without saying which was pressed, so the
    // currency has to come from the scroll's own state, not from the button.
    Button* coin = PriceButton(g, "BuyCoin", "button_yellow", "coin", &scroll->textCostCoin);
    coin->onClick.AddListener([scroll] { scroll->Click_Buy(); });
    scroll->btnBuyCoin = coin->gameObject();
    Button* gem = PriceButton(g, "BuyGem", "button_blue", "gem", &scroll->textCostGem);
    gem->onClick.AddListener([scroll] { scroll->Click_Buy(); });
    scroll->btnBuyGem = gem->gameObject();
    Button* ads = PriceButton(g, "BuyAds", "button_red", "icon_video", &scroll->textAds);
    ads->onClick.AddListener([scroll] { scroll->Click_Buy(); });
    scroll->btnBuyAds = ads->gameObject();
    Build::MakeText(g, "Hint", "Swipe to see every icon", 40.0f, kCentre, {0.0f, -120.0f}, {800.0f, 60.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    // Runs after all five pointers are set, and starts the group with no button showing, so the
    // scroll can switch on the one that fits the icon. The hint is not in the list and follows the
    // group's own visibility.
    for (GameObject* b :
         {scroll->btnSelect, scroll->btnSelected, scroll->btnBuyCoin, scroll->btnBuyGem, scroll->btnBuyAds})
        b->SetActive(false);
    return g;
}

// One line of the statistics card: caption on the left, value on the right.
Text* StatRow(Transform* card, std::string name, std::string caption, float y, Color valueColor = Palette::Snow) {
    // The caption spans x -420 to 20 and the value 20 to 400, so the two boxes meet without
    // overlapping inside the 920 wide card. The caption's object name is made from name before the
    // second call moves it away.
    Build::MakeText(card, name + "Caption", std::move(caption), 44.0f, kCentre, {-200.0f, y}, {440.0f, 70.0f},
                    TextAnchor::MiddleLeft, Palette::Mist);
    return Build::MakeText(card, std::move(name), "0", 50.0f, kCentre, {210.0f, y}, {380.0f, 70.0f},
                           TextAnchor::MiddleRight, valueColor);
}

// Name, level and EXP, and the statistics card.
void BuildInfoGroup(Transform* page, PanelMyPage* panel) {
    GameObject* group = Build::UiFill(page, "MyInfoGroup");
    // One group over everything built here, so the name, level, statistics and achievements button
    // can be switched as a whole.
    panel->myInfoGroup = group->AddComponent<CanvasGroup>();
    Transform* g = group->transform();

    panel->textName = Build::MakeText(g, "Name", "", 68.0f, kCentre, {0.0f, 90.0f}, {900.0f, 90.0f},
                                      TextAnchor::MiddleCenter, Palette::Snow);
    // The nickname is text a player typed, so markup in it is shown as plain characters instead of
    // being applied.
    panel->textName->richText = false;

    Decor(g, "LevelBadge", "circle", {-360.0f, -20.0f}, {130.0f, 130.0f}, Palette::Sky);
    Build::MakeText(g, "LevelCaption", "LV", 28.0f, kCentre, {-360.0f, 18.0f}, {110.0f, 40.0f},
                    TextAnchor::MiddleCenter, Palette::Ink);
    panel->textLevel = Build::MakeText(g, "Level", "1", 56.0f, kCentre, {-360.0f, -32.0f}, {120.0f, 70.0f},
                                       TextAnchor::MiddleCenter, Palette::Ink);
    panel->sliderExpBar = Build::MakeProgressBar(g, "ExpBar", {70.0f, -20.0f}, {640.0f, 44.0f}, 4.0f);

    Image* card = Decor(g, "Stats", "panel_dark", {0.0f, -430.0f}, {920.0f, 700.0f});
    Transform* c = card->transform();
    // Seven rows 90 apart, from 270 down to -270, centred on the card. An eighth row at -360 would
    // reach down to -395, still above the card's lower edge at -350 only if the card grows.
    panel->textBestScore = StatRow(c, "BestScore", "BEST SCORE", 270.0f, Palette::Gold);
    panel->textTurn = StatRow(c, "BestTurn", "BEST TURN", 180.0f, Palette::Gold);
    panel->textCountPlay = StatRow(c, "CountPlay", "GAMES", 90.0f);
    panel->textCountBreakBricks = StatRow(c, "CountBreakBricks", "BLOCKS BROKEN", 0.0f);
    panel->textCountAllClear = StatRow(c, "CountAllClear", "ALL CLEARS", -90.0f);
    panel->textCountLuckyBonus = StatRow(c, "CountLuckyBonus", "LUCKY BONUSES", -180.0f);
    panel->textCountHighestCombo = StatRow(c, "CountHighestCombo", "HIGHEST COMBO", -270.0f);

    // The milestones behind the statistics: the game services' achievements screen.
    Button* achievements = Build::MakeButton(g, "Achievements", "button_yellow", kCentre, {0.0f, -860.0f},
                                             {600.0f, 120.0f}, "Achievements", "icon_achievement");
    achievements->onClick.AddListener(GameServicesUI::ShowAchievements);
}

}  // namespace

PanelMyPage* BuildMyPagePanel(Transform* canvas, PopupBuy* popupBuy) {
    CanvasGroup* group = nullptr;
    GameObject* root = HomeLayout::Layer(canvas, "PanelMyPage", &group);
    root->AddComponent<Image>()->color = Palette::Night;
    auto* panel = root->AddComponent<PanelMyPage>();
    panel->canvasGroup = group;
    panel->popupBuy = popupBuy;
    Transform* t = root->transform();

    HomeLayout::PanelHeader(t, "PROFILE", 760.0f, [panel] { panel->Close(); });

    BuildInfoGroup(t, panel);
    // Built after the info group, so the carousel and the buttons below are drawn in front of it.
    PanelMyPageScroll* scroll = BuildCarousel(t);
    // The scroll reaches the page through this callback alone, so it needs no pointer to
    // PanelMyPage.
    scroll->setInfoGroup = [panel](bool value) { panel->SetInfoGroup(value); };
    scroll->popupBuy = popupBuy;
    // BuildMyInfo reads this field from the returned page to give the home card its icon pictures,
    // so it must be set before returning.
    panel->panelMyPageScroll = scroll;

    // Change covers heights 160 to 260 and the icon buttons 125 to 255, both centred, so they take
    // turns at one spot; the page holds btnChange and iconButtons to switch between them.
    Button* change = Build::MakeButton(t, "Change", "button_blue", kCentre, {0.0f, 210.0f}, {320.0f, 100.0f}, "Change");
    change->onClick.AddListener([panel] { panel->Click_ChangeIcon(); });
    panel->btnChange = change->gameObject();
    panel->iconButtons = BuildIconButtons(t, scroll);

    root->SetActive(false);
    return panel;
}
