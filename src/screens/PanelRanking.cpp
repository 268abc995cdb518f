#include "screens/PanelRanking.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/TextCase.h"
#include "platform/data/DataFile.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "screens/RankingList.h"
#include "shell/LoadingAnim.h"

void PanelRanking::Awake() {
    if (!streamingPath.empty()) return;
    streamingPath = Resources::DataFolderAddress();
    while (streamingPath.size() > 1 && streamingPath.back() == '/') streamingPath.pop_back();
}

void PanelRanking::UIReset() {
    PanelBase::UIReset();
    if (content) content->gameObject()->SetActive(false);
    if (textUnavailable) textUnavailable->gameObject()->SetActive(false);
    if (textEmpty) textEmpty->gameObject()->SetActive(false);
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
        if (auto* rect = row->GetComponent<RectTransform>())
            rect->anchoredPosition.y = -rowHeight * (static_cast<float>(i) + 0.5f);
        list->panel = this;
        row->SetActive(false);
        rankingLists.push_back(list);
    }
    content->sizeDelta.y = rowHeight * static_cast<float>(kRowCount);
}

void PanelRanking::ShowRanking() {
    LoadingAnim::SetLoading(canvasGroupLoading, loading, true);
    if (content) content->gameObject()->SetActive(false);
    if (textUnavailable) textUnavailable->gameObject()->SetActive(false);
    if (textEmpty) textEmpty->gameObject()->SetActive(false);
    // One fill at a time: a reopening replaces the fill still waiting.
    StopCoroutine(fillRoutine_);
    fillRoutine_ = StartCoroutine(LoadRankingScoreCo());
}

void PanelRanking::GetData() {
    // A request still under way is waited for, not asked again.
    if (request_.valid() && !request_.isDone() && Routines::IsRunning(readRoutine_)) return;
    StopCoroutine(readRoutine_);
    readRoutine_ = StartCoroutine(GeteDataCo());
}

Routine PanelRanking::GeteDataCo() {
    const std::string path = streamingPath + "/" + std::string(kDataFile);
    if (!request_.valid()) {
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
            co_return;
        }
        request_ = WebRequest::Get(path, kMaxFileBytes);
    }
    while (!request_.isDone()) co_await NextFrame{};
    const WebRequest answer = std::move(request_);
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
    isRankingDataLoad = true;
    readFailed_ = false;
}

Routine PanelRanking::LoadRankingScoreCo() {
    readFailed_ = false;
    GetData();
    while (!isRankingDataLoad && !readFailed_) co_await NextFrame{};
    if (myRankingList)
        myRankingList->SetList(kOwnRank, GetLangFlag(GameData::CountryCode()), GameData::NickName(),
                               GameData::BestScore(), GameData::BestTurn());
    if (!isRankingDataLoad) {
        // Nothing to list: say so instead of spinning on.
        if (textUnavailable) {
            textUnavailable->text.assign(kUnavailable);
            textUnavailable->gameObject()->SetActive(true);
        }
        LoadingAnim::SetLoading(canvasGroupLoading, loading, false);
        co_return;
    }
    Fill();
    co_await NextFrame{};
    if (content) content->gameObject()->SetActive(true);
    if (textEmpty) textEmpty->gameObject()->SetActive(rankingDatas.empty());
    LoadingAnim::SetLoading(canvasGroupLoading, loading, false);
}

void PanelRanking::Fill() {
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
    const std::string lower = TextCase::Lower(code);
    if (lower.empty()) return nullptr;
    const std::string prefixed = "flag_" + lower;
    for (Sprite* sprite : flagSprites)
        if (sprite && (sprite->name() == prefixed || sprite->name() == lower)) return sprite;
    return nullptr;
}
