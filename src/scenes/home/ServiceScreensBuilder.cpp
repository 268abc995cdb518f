/*
 * Builds the leaderboard and achievements sheets on one shared canvas and puts both in a
 * GameServicesScreens component. Both sheets start from the same template function, which makes a
 * hidden layer with backdrop, header and close action, and then add their own content. The
 * leaderboard takes its rows from the ranking row template, so that template has to be registered
 * before this code runs. Texts that depend on the player start empty or as a dash, and the
 * components keep pointers to them for later filling.
 */
#include "scenes/home/ServiceScreensBuilder.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/data/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "scenes/home/HomeLayout.h"
#include "scenes/home/RankingPanel.h"
#include "screens/GameServicesScreens.h"
#include "screens/PanelAchievements.h"
#include "screens/PanelLeaderboard.h"
#include "screens/RankingList.h"
#include "services/Achievements.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using Build::MakeText;
using HomeLayout::kCentre;

// Over the home panels, under the purchase popup and the common overlay.
constexpr int kSheetOrder = 40;
// Rows of the leaderboard and their pitch, canvas units.
constexpr int kBoardRows = 8;
constexpr float kBoardPitch = 120.0f;
// Achievement cards are 146 high, so this pitch leaves 12 units between neighbours.
constexpr float kAchievementPitch = 158.0f;
constexpr float kCardWidth = 960.0f;

// A hidden full-screen sheet with an opaque backdrop that takes the pointer, its title and close.
template <class S>
S* Sheet(Transform* canvas, std::string name, std::string title) {
    CanvasGroup* group = nullptr;
    // Layer hands back the CanvasGroup through its last argument, and the sheet needs it below.
    GameObject* root = HomeLayout::Layer(canvas, std::move(name), &group);
    root->AddComponent<Image>()->color = Palette::Night;
    auto* sheet = root->AddComponent<S>();
    sheet->canvasGroup = group;
    group->alpha = 0.0f;
    // The header comes after the component because its close action captures the sheet pointer.
    HomeLayout::PanelHeader(root->transform(), std::move(title), 700.0f, [sheet] { sheet->Close(); });
    root->SetActive(false);
    return sheet;
}

// The upper card holds the player's best on the left and place on the right; the board's title and
// rows follow below it. Positions count from the sheet's centre, with y growing upwards.
PanelLeaderboard* BuildLeaderboard(Transform* canvas) {
    auto* board = Sheet<PanelLeaderboard>(canvas, "PanelLeaderboard", "LEADERBOARD");
    Transform* t = board->transform();

    Image* card = Decor(t, "MyBest", "panel_dark", {0.0f, 480.0f}, {kCardWidth, 230.0f});
    Transform* c = card->transform();
    MakeText(c, "BestCaption", "YOUR BEST", 36.0f, kCentre, {-200.0f, 60.0f}, {480.0f, 50.0f}, TextAnchor::MiddleCenter,
             Palette::Mist);
    board->textBest = MakeText(c, "Best", "-", 84.0f, kCentre, {-200.0f, -10.0f}, {480.0f, 100.0f},
                               TextAnchor::MiddleCenter, Palette::Gold);
    board->textTurn = MakeText(c, "Turn", "", 36.0f, kCentre, {-200.0f, -78.0f}, {480.0f, 50.0f},
                               TextAnchor::MiddleCenter, Palette::Mist);
    // The line at x 80 falls between the two columns: the left boxes span -440 to 40 and the right
    // ones 100 to 440, inside a card that reaches 480 each way.
    Decor(c, "Divider", "white", {80.0f, 0.0f}, {4.0f, 170.0f}, Palette::Mist.WithAlpha(0.3f));
    MakeText(c, "RankCaption", "YOUR PLACE", 36.0f, kCentre, {270.0f, 60.0f}, {340.0f, 50.0f}, TextAnchor::MiddleCenter,
             Palette::Mist);
    board->textRank = MakeText(c, "Rank", "-", 84.0f, kCentre, {270.0f, -20.0f}, {340.0f, 100.0f},
                               TextAnchor::MiddleCenter, Palette::Snow);

    board->textBoard = MakeText(t, "Board", std::string(PanelLeaderboard::kLocalTitle), 44.0f, kCentre, {0.0f, 320.0f},
                                {kCardWidth, 60.0f}, TextAnchor::MiddleCenter, Palette::Sky);
    const Template* rowTemplate = Resources::LoadTemplate(kRankingRowTemplate);
    // Without the template the sheet is still returned with its card and title, but rows stays
    // empty and ownRow is never assigned here.
    if (!rowTemplate) return board;
    auto row = [&](std::string name, float y) {
        GameObject* object = t->gameObject()->scene()->Instantiate(*rowTemplate, t);
        object->name = std::move(name);
        if (auto* rect = object->GetComponent<RectTransform>()) {
            // The template anchors its row to the parent's top. Both anchors move to the centre so
            // that y is measured like the rest of the sheet; otherwise each row would sit far too
            // high.
            rect->anchorMin = rect->anchorMax = kCentre;
            rect->anchoredPosition = {0.0f, y};
        }
        // Rows start hidden, so no placeholder dashes show before there is an entry to put in
        // them.
        object->SetActive(false);
        return object->GetComponent<RankingList>();
    };
    // Row 0 sits at 220 and row 7 at 220 - 7 * 120 = -620. The own row's formula gives -770, which
    // is one pitch plus 30 units lower.
    for (int i = 0; i < kBoardRows; ++i)
        board->rows.push_back(row("Row" + std::to_string(i), 220.0f - kBoardPitch * static_cast<float>(i)));
    // Set apart from the top rows by a gap: the player's own place further down the board.
    board->ownRow = row("Own", 220.0f - kBoardPitch * static_cast<float>(kBoardRows) - 30.0f);
    return board;
}

PanelAchievements* BuildAchievements(Transform* canvas) {
    auto* list = Sheet<PanelAchievements>(canvas, "PanelAchievements", "ACHIEVEMENTS");
    Transform* t = list->transform();
    list->textSummary = MakeText(t, "Summary", "", 40.0f, kCentre, {0.0f, 590.0f}, {kCardWidth, 60.0f},
                                 TextAnchor::MiddleCenter, Palette::Mist);
    // One card per milestone, in table order, so rows[i] belongs to kMilestones[i]. Each step
    // moves down one pitch: 470, 312, 154 and so on.
    for (size_t i = 0; i < Achievements::kMilestones.size(); ++i) {
        const Achievements::Milestone& m = Achievements::kMilestones[i];
        const float y = 470.0f - kAchievementPitch * static_cast<float>(i);
        Image* card = Decor(t, "Row" + std::to_string(i), "panel_dark", {0.0f, y}, {kCardWidth, 146.0f});
        Transform* c = card->transform();
        PanelAchievements::Row row;
        row.badge = Decor(c, "Badge", m.badge, {-395.0f, 0.0f}, {122.0f, 122.0f});
        // The lock is a child of the badge, so its offset is from the badge's centre and it
        // follows the badge. Its GameObject is kept, not its image, so the lock can be switched as
        // a whole.
        row.lock = Decor(row.badge->transform(), "Lock", "icon_lock", {40.0f, -40.0f}, {50.0f, 50.0f}, Palette::Snow)
                       ->gameObject();
        // Name, progress and bar share one column from -325 to 145, just right of the badge, which
        // ends at -334.
        row.name = MakeText(c, "Name", "", 42.0f, kCentre, {-90.0f, 38.0f}, {470.0f, 56.0f}, TextAnchor::MiddleLeft,
                            Palette::Snow);
        row.progress = MakeText(c, "Progress", "", 32.0f, kCentre, {-90.0f, -8.0f}, {470.0f, 44.0f},
                                TextAnchor::MiddleLeft, Palette::Mist);
        row.bar = Build::MakeProgressBar(c, "Bar", {-90.0f, -48.0f}, {470.0f, 18.0f}, 3.0f);
        Decor(c, "Gem", "gem", {280.0f, 34.0f}, {54.0f, 54.0f});
        row.reward = MakeText(c, "Reward", "", 42.0f, kCentre, {350.0f, 34.0f}, {80.0f, 56.0f}, TextAnchor::MiddleLeft,
                              Palette::Gold);
        row.check = Decor(c, "Check", "icon_check", {420.0f, 34.0f}, {40.0f, 40.0f}, Palette::Mint)->gameObject();
        // The date lies under the gem, reward and check, spanning 240 to 450. It is 66 high, so it
        // ends at -67, within the card's lower edge at -73.
        row.date = MakeText(c, "Date", "", 27.0f, kCentre, {345.0f, -34.0f}, {210.0f, 66.0f}, TextAnchor::MiddleCenter,
                            Palette::Mist);
        // The row is a local that is copied into the list, so its fields must be set before this
        // line.
        list->rows.push_back(row);
    }
    return list;
}

}  // namespace

PanelLeaderboard* BuildServiceScreens(Scene& scene) {
    // This object is created in the scene and not under the canvas, so hiding a sheet does not
    // deactivate it.
    GameObject* screens = scene.CreateObject("GameServicesScreens");
    auto* hand = screens->AddComponent<GameServicesScreens>();
    Canvas* canvas = Build::FitWhole(Build::MakeCanvas(scene, "ServiceSheets", kSheetOrder));
    PanelLeaderboard* board = BuildLeaderboard(canvas->transform());
    hand->leaderboard = board;
    hand->achievements = BuildAchievements(canvas->transform());
    // Only the leaderboard is returned; the achievements sheet is reached through the component
    // above.
    return board;
}
