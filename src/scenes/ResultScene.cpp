/*
 * Builds the result scene's objects in code and stores in CtrResult pointers to the parts that
 * change later, so the controller never has to look them up by name. The scene builder creates the
 * backdrop and the controller first, then passes the controller by reference to the card, coin and
 * button builders, which fill its fields. The texts start with placeholder values, and button
 * presses go back to the controller through its Click methods.
 */
#include "scenes/ResultScene.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "scenes/Build.h"
#include "screens/CtrResult.h"

namespace {

using namespace Build;

// Anchor at the middle of the parent: positions given with it are offsets from the parent's
// centre, with y growing upwards.
constexpr Vector2 kCentre{0.5f, 0.5f};

// The score card: score, best score, the new-best ribbon and the level bar.
void BuildCard(Transform* top, CtrResult& result) {
    // Centred at y 170 and 860 high, the card covers y -260 to 600 of the canvas. That keeps it
    // clear of the turn pill above, whose lower edge is at 614, and of the coin badge below, whose
    // upper edge is at -315. Its children are placed from the card's centre, so they move with it.
    Image* card = Decor(top, "Card", "panel_dark", {0.0f, 170.0f}, {920.0f, 860.0f}, Color::white());
    Transform* c = card->transform();

    MakeText(c, "ScoreCaption", "SCORE", 46.0f, kCentre, {0.0f, 330.0f}, {700.0f, 64.0f}, TextAnchor::MiddleCenter,
             Palette::Mist);
    result.textScore = MakeText(c, "Score", "0", 168.0f, kCentre, {0.0f, 200.0f}, {880.0f, 190.0f},
                                TextAnchor::MiddleCenter, Palette::Snow);

    Decor(c, "Divider", "white", {0.0f, 70.0f}, {720.0f, 4.0f}, {1.0f, 1.0f, 1.0f, 0.12f});

    Decor(c, "BestIcon", "icon_star", {-70.0f, 10.0f}, {60.0f, 60.0f}, Palette::Gold);
    MakeText(c, "BestCaption", "BEST", 44.0f, kCentre, {70.0f, 10.0f}, {200.0f, 64.0f}, TextAnchor::MiddleLeft,
             Palette::Gold);
    result.textBestScore = MakeText(c, "BestScore", "0", 84.0f, kCentre, {0.0f, -80.0f}, {800.0f, 100.0f},
                                    TextAnchor::MiddleCenter, Palette::Gold);

    // Overhangs the card's top right corner on purpose: before the tilt its right edge is at 270 +
    // 210 = 480, while the card ends at 460.
    Image* ribbon = Decor(c, "Ribbon", "ribbon_new", {270.0f, 395.0f}, {420.0f, 105.0f}, Color::white());
    ribbon->preserveAspect = true;
    ribbon->transform()->localAngle(-10.0f);
    result.objRibon = ribbon->gameObject();

    // Level badge and EXP bar. The caption and the number ride on the badge, so a level-up grows
    // them together; the sparks of its burst wait hidden at the badge's centre, behind it.
    GameObject* badge = UiObject(c, "LevelBadgeGroup", kCentre, {-330.0f, -270.0f}, {150.0f, 150.0f});
    Transform* b = badge->transform();
    for (int i = 0; i < CtrResult::kLevelSparks; ++i) {
        Image* spark = Decor(b, "Spark" + std::to_string(i), "spark", {}, {56.0f, 56.0f}, Palette::Gold);
        spark->gameObject()->SetActive(false);
        result.levelSparks.push_back(spark);
    }
    // Twice the badge's radius of 75, so a spark this far from the centre is well clear of the
    // disc.
    result.levelSparkReach = 150.0f;
    Decor(b, "LevelBadge", "circle", {}, {150.0f, 150.0f}, Palette::Sky);
    MakeText(b, "LevelCaption", "LV", 30.0f, kCentre, {0.0f, 45.0f}, {120.0f, 40.0f}, TextAnchor::MiddleCenter,
             Palette::Ink);
    result.textLv = MakeText(b, "Level", "1", 64.0f, kCentre, {0.0f, -15.0f}, {140.0f, 80.0f}, TextAnchor::MiddleCenter,
                             Palette::Ink);
    result.levelBadge = badge;

    // Shares its edges with the two texts above it: the bar runs from 80 - 290 = -210 to 370, the
    // left-aligned EXP caption starts at -210 and the right-aligned level-up text ends at 370.
    // Move or resize the three together.
    result.slideExpBar = Build::MakeProgressBar(c, "ExpBar", {80.0f, -290.0f}, {580.0f, 44.0f}, 4.0f);
    MakeText(c, "ExpCaption", "EXP", 30.0f, kCentre, {-160.0f, -230.0f}, {100.0f, 40.0f}, TextAnchor::MiddleLeft,
             Palette::Mist);

    result.levelupText = MakeText(c, "LevelUp", "LEVEL UP!", 50.0f, kCentre, {160.0f, -225.0f}, {420.0f, 64.0f},
                                  TextAnchor::MiddleRight, Palette::Gold);
}

// The coins earned, popped in once granted.
void BuildCoins(Transform* top, CtrResult& result) {
    // Icon, plus sign and number are all children of the badge, so coinObject shows, hides or
    // scales the whole group. The number is left-aligned and grows to the right, away from the
    // plus sign.
    Image* badge = Decor(top, "Coins", "panel_dark", {0.0f, -380.0f}, {460.0f, 130.0f}, Color::white());
    Transform* b = badge->transform();
    Decor(b, "Icon", "coin", {-125.0f, 0.0f}, {96.0f, 96.0f}, Color::white());
    MakeText(b, "Plus", "+", 64.0f, kCentre, {-40.0f, 4.0f}, {60.0f, 90.0f}, TextAnchor::MiddleCenter, Palette::Gold);
    result.textCoin = MakeText(b, "Value", "0", 72.0f, kCentre, {88.0f, 4.0f}, {220.0f, 100.0f}, TextAnchor::MiddleLeft,
                               Palette::Gold);
    result.coinObject = badge->gameObject();
}

void BuildButtons(Transform* top, CtrResult& result) {
    // The listeners copy this pointer and use it at each press, so the controller has to live as
    // long as the buttons; both belong to the same scene.
    CtrResult* ctr = &result;
    Button* home =
        MakeButton(top, "Home", "button_blue", kCentre, {-235.0f, -620.0f}, {420.0f, 170.0f}, "Home", "icon_home");
    home->onClick.AddListener([ctr] { ctr->Click_Home(); });
    result.buttonHome = home->gameObject();

    Button* play =
        MakeButton(top, "Play", "button_green", kCentre, {235.0f, -620.0f}, {420.0f, 170.0f}, "Play", "icon_play");
    play->onClick.AddListener([ctr] { ctr->Click_Play(); });
    result.buttonPlay = play->gameObject();

    // Resumes this very game after a video; it pops in with the play button.
    Button* replay = MakeButton(play->transform(), "Replay", "button_yellow", kCentre, {-235.0f, -200.0f},
                                {860.0f, 150.0f}, "Continue this game", "icon_video");
    // As a child of Play, this button is placed from Play's centre: x 235 - 235 = 0 and y -620 -
    // 200 = -820, which centres it under the pair. Its width of 860 nearly matches the 890 that
    // Home and Play span together.
    replay->onClick.AddListener([ctr] { ctr->ClickReplay(); });
}

void BuildResultScene(Scene& scene) {
    Build::MakeMainCamera(scene, Palette::Night);

    Canvas* canvas = Build::FitWhole(MakeCanvas(scene, "Canvas", 0));
    Transform* top = canvas->transform();
    Decor(top, "Background", "", {}, {1400.0f, 2400.0f}, Palette::Night);
    Decor(top, "GlowTop", "soft_dot", {0.0f, 700.0f}, {1500.0f, 900.0f}, {0.361f, 0.698f, 1.0f, 0.16f});
    Decor(top, "GlowBottom", "soft_dot", {0.0f, -700.0f}, {1400.0f, 800.0f}, {0.365f, 0.898f, 0.706f, 0.10f});

    // Must exist before the labels and cards below, because they write straight into its fields.
    GameObject* controller = scene.CreateObject("CtrResult");
    auto* result = controller->AddComponent<CtrResult>();

    MakeText(top, "Title", "GAME OVER", 96.0f, kCentre, {0.0f, 780.0f}, {1000.0f, 120.0f}, TextAnchor::MiddleCenter,
             Palette::Snow);
    Image* turnPill = Decor(top, "TurnPill", "panel", {0.0f, 660.0f}, {380.0f, 92.0f}, {1.0f, 1.0f, 1.0f, 0.9f});
    result->textTurn = MakeText(turnPill->transform(), "Turn", "Turn 1", 50.0f, kCentre, {0.0f, 2.0f}, {360.0f, 80.0f},
                                TextAnchor::MiddleCenter, Palette::Ink);

    // What the service made of this run, between the coins and the buttons; empty without a service.
    result->textService = MakeText(top, "Service", "", 40.0f, kCentre, {0.0f, -490.0f}, {1000.0f, 60.0f},
                                   TextAnchor::MiddleCenter, Palette::Mist);
    // The text comes from outside the scene, so characters that look like style tags are shown as
    // they are instead of being read as markup.
    result->textService->richText = false;

    BuildCard(top, *result);
    BuildCoins(top, *result);
    BuildButtons(top, *result);
}

}  // namespace

// Only hands over the builder function; the objects come into being when it is called with a
// scene.
void RegisterResultScene() { SceneManager::Register(std::string(Data::scene_result), BuildResultScene); }
