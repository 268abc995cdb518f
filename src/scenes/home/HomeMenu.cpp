#include "scenes/home/HomeMenu.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HeightSpread.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "screens/CtrHome.h"
#include "shell/ButtonBase.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;

// The menu is one group centred on the screen: the logo, the profile card, Play, and a grid of
// square buttons in rows of up to three, each row centred (a fourth row button, such as a
// daily run, goes into kGrid's second row).
constexpr float kLogoY = 600.0f;
constexpr float kCardY = 250.0f;
constexpr float kPlayY = -60.0f;
constexpr float kGridTopY = -300.0f;
constexpr float kGridPitchX = 300.0f;
constexpr float kGridPitchY = 290.0f;
constexpr float kGridButton = 190.0f;

// x of button i of a row of n, the row centred.
float RowX(int i, int n) { return (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kGridPitchX; }

// The profile card: nickname, best score and level.
void ProfileCard(Transform* menu, CtrHome* home) {
    Image* card = Decor(menu, "ProfileCard", "panel_dark", {0.0f, kCardY}, {760.0f, 330.0f});
    Transform* c = card->transform();
    Decor(c, "Avatar", "icon_profile", {-270.0f, 50.0f}, {130.0f, 130.0f}, Palette::Mist);
    home->textNickName = Build::MakeText(c, "NickName", "", 64.0f, kCentre, {70.0f, 80.0f}, {520.0f, 90.0f},
                                         TextAnchor::MiddleLeft, Palette::Snow);
    home->textNickName->richText = false;
    home->textLevel = Build::MakeText(c, "Level", "Lv. 1", 44.0f, kCentre, {70.0f, 10.0f}, {520.0f, 60.0f},
                                      TextAnchor::MiddleLeft, Palette::Mint);
    Build::MakeText(c, "BestCaption", "BEST SCORE", 40.0f, kCentre, {-150.0f, -95.0f}, {340.0f, 60.0f},
                    TextAnchor::MiddleCenter, Palette::Mist);
    home->textBest = Build::MakeText(c, "Best", "0", 64.0f, kCentre, {170.0f, -95.0f}, {360.0f, 80.0f},
                                     TextAnchor::MiddleCenter, Palette::Gold);
}

}  // namespace

void BuildHomeMenu(Transform* canvas, CtrHome* home) {
    CanvasGroup* group = nullptr;
    GameObject* menu = HomeLayout::Layer(canvas, "Home", &group);
    home->canvasGroupHome = group;
    // A tall phone gets the group spread over its height.
    menu->AddComponent<HeightSpread>();
    Transform* m = menu->transform();

    Image* logo = Decor(m, "Logo", "logo_title", {0.0f, kLogoY}, {760.0f, 316.0f});
    logo->preserveAspect = true;
    ProfileCard(m, home);

    ButtonBase* play = HomeLayout::MakeHomeButton(m, "Play", "button_green", kCentre, {0.0f, kPlayY}, {620.0f, 190.0f},
                                                  "Play", "icon_play");
    play->onClick.AddListener([home] { home->ClickPlay(); });

    // The grid. Buttons of panels that are not built yet stay hidden (CtrHome::Start).
    struct Entry {
        const char* name;
        const char* icon;
        const char* label;
        void (CtrHome::*click)();
        GameObject* CtrHome::*slot;
        const char* sprite = "button_blue";
    };
    const std::vector<std::vector<Entry>> kGrid = {
        {{"Ranking", "icon_rank", "Rank", &CtrHome::Click_Ranking, nullptr},
         {"BallSkin", "icon_star", "Balls", &CtrHome::Click_Ball, &CtrHome::buttonBallSkin},
         {"Shop", "icon_shop", "Shop", &CtrHome::Click_Shop, &CtrHome::buttonShop}},
        {{"MyPage", "icon_profile", "Me", &CtrHome::Click_MyPage, &CtrHome::buttonMyPage},
         {"Leaderboard", "icon_leaderboard", "Top", &CtrHome::Click_Leaderboard, &CtrHome::buttonLeaderboard},
         {"Arcade", "icon_play", "Daily", &CtrHome::ClickArcade, &CtrHome::buttonArcade, "button_red"}},
    };
    for (size_t r = 0; r < kGrid.size(); ++r) {
        const float y = kGridTopY - kGridPitchY * static_cast<float>(r);
        const int n = static_cast<int>(kGrid[r].size());
        for (int i = 0; i < n; ++i) {
            const Entry& e = kGrid[r][static_cast<size_t>(i)];
            const Vector2 pos{RowX(i, n), y};
            ButtonBase* button = HomeLayout::MakeHomeButton(m, e.name, e.sprite, kCentre, pos,
                                                            {kGridButton, kGridButton}, "", e.icon);
            // Under the button, beside it in the menu: the button's face stays the button.
            Build::MakeText(m, std::string(e.name) + "Caption", e.label, 38.0f, kCentre, {pos.x, pos.y - 125.0f},
                            {kGridPitchX - 40.0f, 50.0f}, TextAnchor::MiddleCenter, Palette::Mist);
            const auto click = e.click;
            button->onClick.AddListener([home, click] { (home->*click)(); });
            if (e.slot) home->*(e.slot) = button->gameObject();
        }
    }

    // Under the daily run's caption: offline, the run needs the service.
    if (home->buttonArcade) {
        const Vector2 at = home->buttonArcade->GetComponent<RectTransform>()->anchoredPosition;
        home->textDailyNote =
            Build::MakeText(m, "ArcadeNote", std::string(CtrHome::kDailyNeedsService), 30.0f, kCentre,
                            {at.x, at.y - 165.0f}, {kGridPitchX, 44.0f}, TextAnchor::MiddleCenter, Palette::Mist);
    }

    ButtonBase* settings = HomeLayout::MakeHomeButton(m, "Settings", "button_round", {1.0f, 1.0f}, {-100.0f, -250.0f},
                                                      {130.0f, 130.0f}, "", "icon_settings");
    settings->onClick.AddListener([home] { home->Click_Settings(); });
}
