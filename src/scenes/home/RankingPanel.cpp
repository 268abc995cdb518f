#include "scenes/home/RankingPanel.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PanelRanking.h"
#include "screens/RankingList.h"
#include "shell/ButtonBase.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;
using HomeLayout::kCentre;
using HomeLayout::kTop;

// Rows, header and scroll view share this width, so an x offset from the centre means the same
// column in each of them.
constexpr float kRowWidth = 960.0f;
constexpr float kRowHeight = 120.0f;
// The player's own row stands out in blue.
constexpr Color kOwnRowTint{0.45f, 0.65f, 1.0f, 1.0f};
// The flags the art generator draws, by country code.
constexpr std::array<const char*, 16> kFlagCodes = {"kr", "us", "jp", "cn", "de", "fr", "gb", "es",
                                                    "it", "br", "ca", "au", "in", "ru", "mx", "tw"};

// Columns of a row, x of each box's centre from the row's centre; every box keeps 30 units
// inside the rounded backing (950 wide).
constexpr float kRankX = -385.0f;  // 100 wide
constexpr float kFlagX = -285.0f;
constexpr float kNameX = -55.0f;   // 330 wide, from -220
constexpr float kScoreX = 210.0f;  // 190 wide, to 305
constexpr float kTurnX = 380.0f;   // 110 wide, to 435

// Fills a row object with the row's parts and its RankingList.
RankingList* FillRow(GameObject& row, Color background) {
    Transform* r = row.transform();
    Image* bg = Decor(r, "Bg", "panel_dark", {}, {kRowWidth - 10.0f, kRowHeight - 12.0f}, background);
    auto* list = row.AddComponent<RankingList>();
    list->background = bg;
    for (size_t i = 0; i < list->medal.size(); ++i) {
        list->medal[i] =
            Decor(r, "Medal" + std::to_string(i + 1), "medal_" + std::to_string(i + 1), {kRankX, 0.0f}, {84.0f, 84.0f});
        list->medal[i]->gameObject()->SetActive(false);
    }
    list->textRank = Build::MakeText(r, "Rank", "-", 46.0f, kCentre, {kRankX, 0.0f}, {100.0f, 80.0f},
                                     TextAnchor::MiddleCenter, Palette::Snow);
    list->imageFlag = Decor(r, "Flag", "flag_default", {kFlagX, 0.0f}, {84.0f, 56.0f});
    list->textName = Build::MakeText(r, "Name", "", 42.0f, kCentre, {kNameX, 0.0f}, {330.0f, 80.0f},
                                     TextAnchor::MiddleLeft, Palette::Snow);
    // Names come from a data file: shown as they are, never read as colour or size tags.
    list->textName->richText = false;
    list->textScore = Build::MakeText(r, "Score", "-", 42.0f, kCentre, {kScoreX, 0.0f}, {190.0f, 80.0f},
                                      TextAnchor::MiddleRight, Palette::Gold);
    // The turn's box starts 20 units after the score's ends, so neither label grown for larger
    // text meets the other.
    list->textTurn = Build::MakeText(r, "Turn", "-", 38.0f, kCentre, {kTurnX, 0.0f}, {110.0f, 80.0f},
                                     TextAnchor::MiddleRight, Palette::Mist);
    return list;
}

void BuildRankingRow(GameObject& root) {
    root.layer(5);
    auto* rect = root.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the row's full size; with anchors apart it
    // would be added to the parent's size.
    rect->anchorMin = kTop;
    rect->anchorMax = kTop;
    rect->sizeDelta = {kRowWidth, kRowHeight};
    FillRow(root, Color::white());
}

}  // namespace

void RegisterRankingRow() { Resources::RegisterTemplate(kRankingRowTemplate, Template("RankingRow", BuildRankingRow)); }

PanelRanking* BuildRankingPanel(Transform* canvas) {
    CanvasGroup* group = nullptr;
    GameObject* root = HomeLayout::Layer(canvas, "PanelRanking", &group);
    root->AddComponent<Image>()->color = Palette::Night;
    auto* panel = root->AddComponent<PanelRanking>();
    panel->canvasGroup = group;
    panel->pRankingList = Resources::LoadTemplate(kRankingRowTemplate);
    panel->rowHeight = kRowHeight;
    for (const char* code : kFlagCodes) panel->flagSprites.push_back(LoadSprite(std::string("flag_") + code));
    panel->flagSprites.push_back(LoadSprite("flag_default"));
    Transform* p = root->transform();

    Build::MakeText(p, "Title", "RANKING", 72.0f, kTop, {0.0f, -150.0f}, {700.0f, 100.0f}, TextAnchor::MiddleCenter,
                    Palette::Snow);
    ButtonBase* back = HomeLayout::MakeHomeButton(p, "Back", "button_round", {0.0f, 1.0f}, {100.0f, -150.0f},
                                                  {120.0f, 120.0f}, "", "icon_back");
    back->onClick.AddListener([panel] { panel->Close(); });

    GameObject* header = Build::UiObject(p, "Header", kTop, {0.0f, -260.0f}, {kRowWidth, 60.0f});
    Transform* h = header->transform();
    Build::MakeText(h, "Rank", "#", 34.0f, kCentre, {kRankX, 0.0f}, {100.0f, 50.0f}, TextAnchor::MiddleCenter,
                    Palette::Mist);
    Build::MakeText(h, "Name", "PLAYER", 34.0f, kCentre, {kNameX - 60.0f, 0.0f}, {330.0f, 50.0f},
                    TextAnchor::MiddleLeft, Palette::Mist);
    Build::MakeText(h, "Score", "SCORE", 34.0f, kCentre, {kScoreX, 0.0f}, {190.0f, 50.0f}, TextAnchor::MiddleRight,
                    Palette::Mist);
    Build::MakeText(h, "Turn", "TURN", 34.0f, kCentre, {kTurnX, 0.0f}, {110.0f, 50.0f}, TextAnchor::MiddleRight,
                    Palette::Mist);

    // The scrolled list between the header and the player's own row.
    GameObject* view = Build::UiObject(p, "Scroll", kCentre, {0.0f, 20.0f}, {kRowWidth, 1240.0f});
    auto* viewImage = view->AddComponent<Image>();
    viewImage->color = Palette::Navy.WithAlpha(0.5f);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Build::UiObject(view->transform(), "Content", kTop, {}, {kRowWidth, 0.0f});
    RectTransform* contentRect = Build::Rect(content);
    contentRect->pivot = {0.5f, 1.0f};
    scroll->content = contentRect;
    scroll->viewport = Build::Rect(view);
    scroll->scrollSensitivity = kRowHeight;
    panel->content = contentRect;

    // Loading overlay over the list.
    GameObject* overlay = Build::UiObject(p, "Loading", kCentre, {0.0f, 20.0f}, {kRowWidth, 1240.0f});
    auto* overlayGroup = overlay->AddComponent<CanvasGroup>();
    overlayGroup->alpha = 0.0f;
    overlayGroup->blocksRaycasts = false;
    Image* spinner = Decor(overlay->transform(), "Spinner", "spinner", {}, {140.0f, 140.0f}, Palette::Snow);
    panel->canvasGroupLoading = overlayGroup;
    panel->loading = Build::Rect(spinner->gameObject());
    overlay->SetActive(false);

    panel->textUnavailable = Build::MakeText(p, "Unavailable", std::string(PanelRanking::kUnavailable), 46.0f, kCentre,
                                             {0.0f, 80.0f}, {900.0f, 80.0f}, TextAnchor::MiddleCenter, Palette::Coral);
    panel->textUnavailable->gameObject()->SetActive(false);
    // Over the list, in the header's quiet colour: an empty list is no fault.
    panel->textEmpty = Build::MakeText(p, "NoEntries", std::string(PanelRanking::kNoEntries), 46.0f, kCentre,
                                       {0.0f, 80.0f}, {900.0f, 80.0f}, TextAnchor::MiddleCenter, Palette::Mist);
    panel->textEmpty->gameObject()->SetActive(false);

    // The player's own row, below the list.
    GameObject* mine = Build::UiObject(p, "MyRanking", kCentre, {0.0f, -700.0f}, {kRowWidth, kRowHeight});
    panel->myRankingList = FillRow(*mine, kOwnRowTint);
    panel->myRankingList->panel = panel;
    mine->SetActive(false);

    // The service's boards: one tab each under the own row (hidden without the service).
    struct TabEntry {
        const char* name;
        const char* label;
        PanelRanking::Tab tab;
        float x;
    };
    for (const TabEntry& t : {TabEntry{"TabToday", "Today", PanelRanking::Tab::Today, -320.0f},
                              TabEntry{"TabWeek", "This week", PanelRanking::Tab::Week, 0.0f},
                              TabEntry{"TabAll", "All time", PanelRanking::Tab::All, 320.0f}}) {
        ButtonBase* button =
            HomeLayout::MakeHomeButton(p, t.name, "button_blue", kCentre, {t.x, -845.0f}, {300.0f, 110.0f}, t.label);
        const PanelRanking::Tab tab = t.tab;
        button->onClick.AddListener([panel, tab] { panel->ClickTab(tab); });
        panel->tabButtons.push_back(button->gameObject());
        panel->tabImages.push_back(button->GetComponent<Image>());
        button->gameObject()->SetActive(false);
    }
    // The rows are not the service's answer of now: said beside the title, with a retry.
    panel->textOffline = Build::MakeText(p, "Offline", std::string(PanelRanking::kOffline), 36.0f, kTop,
                                         {285.0f, -150.0f}, {190.0f, 60.0f}, TextAnchor::MiddleCenter, Palette::Coral);
    panel->textOffline->gameObject()->SetActive(false);
    ButtonBase* retry = HomeLayout::MakeHomeButton(p, "Retry", "button_round", {1.0f, 1.0f}, {-100.0f, -150.0f},
                                                   {120.0f, 120.0f}, "", "icon_replay");
    retry->onClick.AddListener([panel] { panel->ClickRetry(); });
    panel->buttonRetry = retry->gameObject();
    panel->buttonRetry->SetActive(false);

    root->SetActive(false);
    return panel;
}
