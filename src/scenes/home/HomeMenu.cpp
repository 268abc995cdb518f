#include "scenes/home/HomeMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "screens/CtrHome.h"
#include "shell/ButtonBase.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;

// The profile card: nickname, best score and level.
void ProfileCard(Transform* menu, CtrHome* home) {
    Image* card = Decor(menu, "ProfileCard", "panel_dark", {0.0f, 130.0f}, {760.0f, 330.0f});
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
    Transform* m = menu->transform();

    Image* logo = Decor(m, "Logo", "logo_title", {0.0f, 560.0f}, {760.0f, 316.0f});
    logo->preserveAspect = true;
    ProfileCard(m, home);

    ButtonBase* play = HomeLayout::MakeHomeButton(m, "Play", "button_green", kCentre, {0.0f, -230.0f}, {620.0f, 190.0f},
                                                  "Play", "icon_play");
    play->onClick.AddListener([home] { home->ClickPlay(); });

    // The panel row. Buttons of panels that are not built yet stay hidden (CtrHome::Start).
    struct Entry {
        const char* name;
        const char* icon;
        const char* label;
        float x;
        void (CtrHome::*click)();
        GameObject* CtrHome::*slot;
    };
    const Entry row[] = {
        {"Ranking", "icon_rank", "Rank", -330.0f, &CtrHome::Click_Ranking, nullptr},
        {"BallSkin", "icon_star", "Balls", -110.0f, &CtrHome::Click_Ball, &CtrHome::buttonBallSkin},
        {"Shop", "icon_shop", "Shop", 110.0f, &CtrHome::Click_Shop, &CtrHome::buttonShop},
        {"MyPage", "icon_profile", "Me", 330.0f, &CtrHome::Click_MyPage, &CtrHome::buttonMyPage},
    };
    for (const Entry& e : row) {
        ButtonBase* button =
            HomeLayout::MakeHomeButton(m, e.name, "button_blue", kCentre, {e.x, -470.0f}, {190.0f, 190.0f}, "", e.icon);
        Build::MakeText(button->transform(), "Caption", e.label, 38.0f, kCentre, {0.0f, -130.0f}, {200.0f, 50.0f},
                        TextAnchor::MiddleCenter, Palette::Mist);
        const auto click = e.click;
        button->onClick.AddListener([home, click] { (home->*click)(); });
        if (e.slot) home->*(e.slot) = button->gameObject();
    }

    ButtonBase* leaderboard = HomeLayout::MakeHomeButton(m, "Leaderboard", "button_yellow", kCentre, {-220.0f, -700.0f},
                                                         {380.0f, 130.0f}, "Top", "icon_leaderboard");
    leaderboard->onClick.AddListener([home] { home->Click_Leaderboard(); });
    home->buttonLeaderboard = leaderboard->gameObject();
    ButtonBase* arcade = HomeLayout::MakeHomeButton(m, "Arcade", "button_red", kCentre, {220.0f, -700.0f},
                                                    {380.0f, 130.0f}, "Daily", "icon_play");
    arcade->onClick.AddListener([home] { home->ClickArcade(); });
    home->buttonArcade = arcade->gameObject();
    home->textDailyNote =
        Build::MakeText(arcade->transform(), "Note", std::string(CtrHome::kDailyNeedsService), 30.0f, kCentre,
                        {0.0f, -90.0f}, {380.0f, 44.0f}, TextAnchor::MiddleCenter, Palette::Mist);

    ButtonBase* settings = HomeLayout::MakeHomeButton(m, "Settings", "button_round", {1.0f, 1.0f}, {-90.0f, -250.0f},
                                                      {130.0f, 130.0f}, "", "icon_settings");
    settings->onClick.AddListener([home] { home->Click_Settings(); });
}
