/*
 * Shows a ranking list through two coroutines that meet at a pair of flags. ShowRanking starts the
 * fill routine, which has GetData start a read routine and then waits frame by frame until
 * isRankingDataLoad or readFailed_ is set. A path through a read must therefore end by setting one
 * of the two, or the spinner keeps turning. The service read falls back to the list kept for the
 * tab and then to the packaged file, while the other read knows only the packaged file. Both
 * readers share request_, and Fill writes only into rows that UIReset has already built.
 */
#include "screens/PanelRanking.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/TextCase.h"
#include "platform/data/DataFile.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Account.h"
#include "profile/GameData.h"
#include "profile/SavedBoards.h"
#include "screens/RankingList.h"
#include "services/ServiceApi.h"
#include "services/ServiceClient.h"
#include "shell/LoadingAnim.h"

void PanelRanking::Awake() {
    // A folder set beforehand wins. The readers append "/" and the file name, so trailing slashes
    // are cut: "data//" becomes "data", while a lone "/" stays.
    if (!streamingPath.empty()) return;
    streamingPath = Resources::DataFolderAddress();
    while (streamingPath.size() > 1 && streamingPath.back() == '/') streamingPath.pop_back();
}

void PanelRanking::UIReset() {
    PanelBase::UIReset();
    if (content) content->gameObject()->SetActive(false);
    if (textUnavailable) textUnavailable->gameObject()->SetActive(false);
    if (textEmpty) textEmpty->gameObject()->SetActive(false);
    // The rows outlive a closing of the panel, so a filled rankingLists means there is nothing to
    // build. Without a template or content the list stays empty and the next reset tries again.
    if (!rankingLists.empty() || !pRankingList || !content) return;
    rankingLists.reserve(kRowCount);
    for (int i = 0; i < kRowCount; ++i) {
        GameObject* row = Instantiate(*pRankingList, content->transform());
        auto* list = row->GetComponent<RankingList>();
        if (!list) {
            Debug::LogError("PanelRanking: the row template carries no RankingList");
            Destroy(row);
            return;
        }
        // Row i is centred half a row below its top edge. With a height of 120, row 0 sits at -60,
        // row 1 at -180 and row 99 at -11940, inside a content 12000 high.
        if (auto* rect = row->GetComponent<RectTransform>())
            rect->anchoredPosition.y = -rowHeight * (static_cast<float>(i) + 0.5f);
        list->panel = this;
        row->SetActive(false);
        rankingLists.push_back(list);
    }
    content->sizeDelta.y = rowHeight * static_cast<float>(kRowCount);
}

namespace {

// Where each tab's last answer is kept in the profile.
constexpr std::string_view kTabKeys[] = {"today", "week", "all"};

// White leaves the tab's picture in its own colours; the dim colour darkens it and makes it
// slightly transparent.
constexpr Color kTabLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTabDim{0.55f, 0.6f, 0.75f, 0.8f};

}  // namespace

std::string PanelRanking::BoardOf(Tab value, long long now) {
    switch (value) {
        case Tab::Today: return ServiceApi::DayBoard(now);
        case Tab::Week: return ServiceApi::WeekBoard(now);
        // The all-time board is also the result for a value outside the enum, since it leaves the
        // switch the same way.
        case Tab::All: break;
    }
    return std::string(ServiceApi::kAllBoard);
}

bool PanelRanking::ReadOwnRow(std::string_view text, RankingData& own) {
    // Parsing with exceptions turned off gives a discarded value for empty or broken text, which
    // is not an array, so a missing answer simply reads as "no own row".
    const nlohmann::json rows = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!rows.is_array()) return false;
    for (const nlohmann::json& row : rows) {
        if (!row.is_object()) continue;
        const auto me = row.find("me");
        // Only a boolean true counts as the mark; a row whose "me" is a number or a string is
        // skipped.
        if (me == row.end() || !me->is_boolean() || !me->get<bool>()) continue;
        std::vector<RankingData> one;
        std::string error;
        // The row is wrapped as a list of one so that it passes the same ParseList checks as the
        // board's rows. The replace handler keeps dump from throwing on invalid UTF-8.
        const std::string single = "[" + row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "]";
        // The first marked row decides: if it does not parse, the search ends instead of trying
        // later rows.
        if (!RankingData::ParseList(single, one, error, 1) || one.empty()) return false;
        own = one.front();
        return true;
    }
    return false;
}

void PanelRanking::ClickTab(Tab value) {
    // A second tap on the tab being filled would only restart the same request. Once that fill has
    // ended, tapping the same tab reads its board again.
    if (tab == value && fillRoutine_ && Routines::IsRunning(fillRoutine_)) return;
    tab = value;
    ShowRanking();
}

void PanelRanking::ClickRetry() {
    if (ServiceClient* client = ServiceClient::instance()) client->Nudge();
    ShowRanking();
}

void PanelRanking::ShowTabs() {
    const bool online = ServiceApi::Online();
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i]) tabButtons[i]->SetActive(online);
    // Backgrounds are matched to tabs by index, so tabImages must keep the order of the Tab enum.
    for (size_t i = 0; i < tabImages.size(); ++i)
        if (tabImages[i]) tabImages[i]->color = static_cast<int>(i) == static_cast<int>(tab) ? kTabLit : kTabDim;
}

// Everything an earlier showing may have left visible is hidden before the new fill starts,
// because the fill only turns on the parts that its own outcome needs.
void PanelRanking::ShowRanking() {
    ShowTabs();
    if (textOffline) textOffline->gameObject()->SetActive(false);
    if (buttonRetry) buttonRetry->SetActive(false);
    LoadingAnim::SetLoading(canvasGroupLoading, loading, true);
    if (content) content->gameObject()->SetActive(false);
    if (textUnavailable) textUnavailable->gameObject()->SetActive(false);
    if (textEmpty) textEmpty->gameObject()->SetActive(false);
    // One fill at a time: a reopening replaces the fill still waiting.
    StopCoroutine(fillRoutine_);
    fillRoutine_ = StartCoroutine(LoadRankingScoreCo());
}

void PanelRanking::GetData() {
    if (ServiceApi::Online()) {
        // Every showing asks the service afresh, for the tab now chosen.
        StopCoroutine(readRoutine_);
        // Dropping both requests and clearing the flag makes the fill wait for this tab's answer.
        // With the flag left set it would go on at once and list the records of the previous tab.
        request_ = WebRequest();
        aroundRequest_ = WebRequest();
        isRankingDataLoad = false;
        readRoutine_ = StartCoroutine(ServiceDataCo());
        return;
    }
    // A request still under way is waited for, not asked again.
    if (request_.valid() && !request_.isDone() && Routines::IsRunning(readRoutine_)) return;
    // Here isRankingDataLoad is left as it is, so records from an earlier read can be listed
    // without waiting for this one.
    StopCoroutine(readRoutine_);
    readRoutine_ = StartCoroutine(GeteDataCo());
}

// True means the outcome is already settled in the flags; false means request_ now holds a fetch
// that the calling routine has to wait for and judge itself.
bool PanelRanking::ReadPackaged(const std::string& path) {
    // An address, or a path the page has to fetch, cannot be opened as a plain file and goes
    // through a web request with the same size limit.
    if (path.find("://") == std::string::npos && !WebRequest::FetchedByPage(path)) {
        std::string text;
        const DataFile::ReadResult read = DataFile::ReadBoundedAt(path, text, kMaxFileBytes);
        if (read == DataFile::ReadResult::Ok) {
            Accept(text, path);
        } else if (read == DataFile::ReadResult::TooLarge) {
            Refuse(path);
        } else {
            readFailed_ = true;
        }
        return true;
    }
    request_ = WebRequest::Get(path, kMaxFileBytes);
    return false;
}

Routine PanelRanking::ServiceDataCo() {
    const std::string board = BoardOf(tab, ServiceApi::Now());
    // kTabKeys is indexed by the enum value, so its order must follow Tab. Board and key are both
    // taken before the first wait and so belong to the same tab.
    const std::string_view key = kTabKeys[static_cast<int>(tab)];
    // Cleared first, so that a rank from another board is not shown as the player's rank on this
    // one.
    ownKnown_ = false;
    request_ = ServiceApi::Request("GET", "/v1/boards/" + board + "?limit=" + std::to_string(kRowCount));
    const std::string player = Account::PlayerId();
    // Without a registered player there is no own row to ask for; aroundRequest_ stays invalid and
    // the wait below ignores it.
    if (Account::Registered())
        aroundRequest_ = ServiceApi::Request("GET", "/v1/boards/" + board + "/around/" + player + "?n=0");
    while (!request_.isDone() || (aroundRequest_.valid() && !aroundRequest_.isDone())) co_await NextFrame{};
    // The answers move into locals and the members are emptied, so a later GetData does not take a
    // finished request for one still under way.
    const WebRequest list = std::move(request_);
    const WebRequest around = std::move(aroundRequest_);
    request_ = WebRequest();
    aroundRequest_ = WebRequest();
    std::vector<RankingData> records;
    std::string error;
    // The list alone decides success. If only the around request fails, its text is empty,
    // ReadOwnRow returns false and the board still shows, without a rank for the player.
    if (list.result() == WebRequest::Result::Success &&
        RankingData::ParseList(list.text(), records, error, static_cast<size_t>(kRowCount))) {
        const std::string aroundText = around.result() == WebRequest::Result::Success ? around.text() : std::string();
        // Kept only after the list has parsed, so a malformed answer does not replace the last
        // good one for this tab.
        SavedBoards::Keep(key, list.text(), aroundText);
        rankingDatas = std::move(records);
        ownKnown_ = ReadOwnRow(aroundText, own_);
        offline_ = false;
        readFailed_ = false;
        isRankingDataLoad = true;
        co_return;
    }
    if (list.result() == WebRequest::Result::Success)
        Debug::LogWarning("Ranking: the board " + board + " came malformed: " + ServiceApi::Plain(error));
    else
        Debug::LogWarning("Ranking: the board " + board + " was not read: " + ServiceApi::Plain(list.error()));
    // Set for a malformed answer as well as a failed request, since in both cases the rows come
    // from somewhere other than the service's present answer.
    offline_ = true;
    std::string kept;
    std::string keptAround;
    // A kept list is parsed again like a fresh one; if it fails, the packaged file is tried next.
    if (SavedBoards::Find(key, kept, keptAround) &&
        RankingData::ParseList(kept, records, error, static_cast<size_t>(kRowCount))) {
        rankingDatas = std::move(records);
        ownKnown_ = ReadOwnRow(keptAround, own_);
        readFailed_ = false;
        isRankingDataLoad = true;
        co_return;
    }
    // Nothing was ever fetched: the packaged sample stands in.
    const std::string path = streamingPath + "/" + std::string(kDataFile);
    // ownKnown_ is still false on this path, so the fill shows the player with rank 0 and not with
    // a place among the sample's entries.
    if (ReadPackaged(path)) co_return;
    while (!request_.isDone()) co_await NextFrame{};
    const WebRequest answer = std::move(request_);
    request_ = WebRequest();
    if (answer.result() == WebRequest::Result::Success)
        Accept(answer.text(), "the ranking request");
    else
        readFailed_ = true;
}

Routine PanelRanking::GeteDataCo() {
    const std::string path = streamingPath + "/" + std::string(kDataFile);
    // A valid request_ here was started by an earlier read that did not consume it, so its answer
    // is used instead of fetching the file a second time.
    if (!request_.valid() && ReadPackaged(path)) co_return;
    while (!request_.isDone()) co_await NextFrame{};
    const WebRequest answer = std::move(request_);
    // Emptied so that the next showing starts a new read instead of consuming this answer again.
    request_ = WebRequest();
    if (answer.result() == WebRequest::Result::Success) {
        Accept(answer.text(), "the ranking request");
    } else if (answer.result() == WebRequest::Result::TooLarge) {
        Refuse(path);
    } else {
        Debug::LogError("Ranking data not read: " + answer.error());
        readFailed_ = true;
    }
}

void PanelRanking::Accept(const std::string& text, const std::string& source) {
    // Parsed into a local list first, so a malformed text leaves the last good rankingDatas
    // untouched.
    std::vector<RankingData> records;
    std::string error;
    if (!RankingData::ParseList(text, records, error, static_cast<size_t>(kRowCount))) {
        Debug::LogError("Ranking data malformed in " + source + ": " + error);
        readFailed_ = true;
        return;
    }
    rankingDatas = std::move(records);
    isRankingDataLoad = true;
    readFailed_ = false;
}

void PanelRanking::Refuse(const std::string& source) {
    Debug::LogWarning("Ranking data refused: " + source + " is larger than " + std::to_string(kMaxFileBytes) +
                      " bytes; the list shows no entries");
    rankingDatas.clear();
    // A refusal counts as loaded with no records, so the panel says "no entries" instead of
    // "Ranking unavailable".
    isRankingDataLoad = true;
    readFailed_ = false;
}

Routine PanelRanking::LoadRankingScoreCo() {
    // Cleared before GetData, not after, because a read that ends at once may already have set it.
    readFailed_ = false;
    GetData();
    while (!isRankingDataLoad && !readFailed_) co_await NextFrame{};
    const bool online = ServiceApi::Online();
    // The own row is written before the outcome is checked, so it appears even when there is
    // nothing to list. It has three forms: the service's rank, rank 0 when the service gave none,
    // and without the service kOwnRank with the best score of the profile.
    if (myRankingList) {
        if (online && ownKnown_)
            myRankingList->SetList(own_.rank, GetLangFlag(own_.countryName), GameData::NickName(), own_.score,
                                   own_.turn);
        else if (online)
            // Not on this board (yet): no rank to show.
            myRankingList->SetList(0, GetLangFlag(GameData::CountryCode()), GameData::NickName(), 0, 0);
        else
            myRankingList->SetList(kOwnRank, GetLangFlag(GameData::CountryCode()), GameData::NickName(),
                                   GameData::BestScore(), GameData::BestTurn());
    }
    if (online && offline_) {
        if (textOffline) {
            textOffline->text.assign(kOffline);
            textOffline->gameObject()->SetActive(true);
        }
        if (buttonRetry) buttonRetry->SetActive(true);
    }
    // The test is on loaded records, not on readFailed_: if a later packaged read fails, the
    // records of an earlier one are still listed.
    if (!isRankingDataLoad) {
        // Nothing to list: say so instead of spinning on.
        if (textUnavailable) {
            textUnavailable->text.assign(kUnavailable);
            textUnavailable->gameObject()->SetActive(true);
        }
        LoadingAnim::SetLoading(canvasGroupLoading, loading, false);
        co_return;
    }
    // The rows are written while content is still hidden, and shown one frame later.
    Fill();
    co_await NextFrame{};
    if (content) content->gameObject()->SetActive(true);
    if (textEmpty) textEmpty->gameObject()->SetActive(rankingDatas.empty());
    LoadingAnim::SetLoading(canvasGroupLoading, loading, false);
}

void PanelRanking::Fill() {
    // Bounded by both lists: 37 records with 100 rows fill rows 0 to 36 and hide 37 to 99, and
    // without built rows nothing is written.
    const size_t shown = std::min(rankingDatas.size(), rankingLists.size());
    for (size_t i = 0; i < shown; ++i) {
        const RankingData& r = rankingDatas[i];
        rankingLists[i]->SetList(r.rank, GetLangFlag(r.countryName), r.userName, r.score, r.turn);
    }
    // A shorter list than last time leaves no stale rows behind.
    for (size_t i = shown; i < rankingLists.size(); ++i) rankingLists[i]->gameObject()->SetActive(false);
    Debug::Log("Ranking filled: " + std::to_string(shown) + " rows");
}

Sprite* PanelRanking::GetLangFlag(std::string_view code) const {
    // Both spellings of a sprite name match: "KR" finds "flag_kr" or "kr", whichever comes first
    // in flagSprites. An unknown code gives null; "flag_default" is not substituted here.
    const std::string lower = TextCase::Lower(code);
    if (lower.empty()) return nullptr;
    const std::string prefixed = "flag_" + lower;
    for (Sprite* sprite : flagSprites)
        if (sprite && (sprite->name() == prefixed || sprite->name() == lower)) return sprite;
    return nullptr;
}
