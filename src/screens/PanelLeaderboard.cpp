/*
 * Builds the leaderboard sheet by merging the player's own result into a ranked list and writing
 * the outcome into a fixed set of row widgets. SetData picks the source: the service's list once
 * one has been handed in, otherwise the local list, which a coroutine reads from the data folder.
 * Both go through Fill, which calls Place to work out the order and then paints the rows. Because
 * the player's line is taken from the profile at every Fill, the stored lists hold only what their
 * source gave.
 */
#include "screens/PanelLeaderboard.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/DataFile.h"
#include "platform/data/Resources.h"
#include "platform/data/WebRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "screens/PanelRanking.h"
#include "screens/RankingList.h"
#include "shell/Utility.h"

namespace {

// The row colour of the player's own line, as in the ranking panel.
constexpr Color kOwnTint{0.45f, 0.65f, 1.0f, 1.0f};
// The rank is not set here: Place numbers the rows it returns, and Fill passes ownRank for the
// separate row.
RankingData OwnRow() {
    RankingData own;
    own.userName = GameData::NickName();
    own.countryName = GameData::CountryCode();
    own.score = GameData::BestScore();
    own.turn = GameData::BestTurn();
    return own;
}

}  // namespace

// With ranked scores 90, 70, 50 and an own score of 70 under a new name, the scan passes the equal
// 70 and stops at 50, so at is 2 and ownRank is 3. If shown is 2, the player's row is cut off: own
// stays -1 while ownRank still says 3.
PanelLeaderboard::Board PanelLeaderboard::Place(const std::vector<RankingData>& ranked, const RankingData& own,
                                                size_t shown) {
    Board board;
    size_t at = ranked.size();
    bool listed = false;
    if (own.score > 0) {
        for (size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i].score == own.score && ranked[i].userName == own.userName) {
                at = i;
                listed = true;
                break;
            }
            // Relies on ranked being sorted top first: past the first lower score no row can still
            // match the player's.
            if (ranked[i].score < own.score) {
                at = i;
                break;
            }
        }
        board.ownRank = static_cast<int>(at) + 1;
    }
    std::vector<RankingData> all;
    all.reserve(ranked.size() + 1);
    for (size_t i = 0; i < ranked.size(); ++i) {
        if (i == at && own.score > 0) all.push_back(own);
        // A row recognised as the player's is replaced by own rather than doubled, so the
        // profile's turn and country are the ones shown.
        if (!(listed && i == at)) all.push_back(ranked[i]);
    }
    // The loop cannot insert at the end, so a player below every ranked row, or alone on an empty
    // list, is added here.
    if (own.score > 0 && at == ranked.size()) all.push_back(own);
    if (all.size() > shown) all.resize(shown);
    for (size_t i = 0; i < all.size(); ++i) all[i].rank = static_cast<int>(i) + 1;
    // Tested after the cut, so own never points past the rows returned.
    if (own.score > 0 && at < all.size()) board.own = static_cast<int>(at);
    board.rows = std::move(all);
    return board;
}

void PanelLeaderboard::SetServiceBoard(std::vector<RankingData> allTime) {
    service_ = std::move(allTime);
    // A flag of its own, so that even an empty service list replaces the local board.
    hasService_ = true;
    if (isOpen) SetData();
}

void PanelLeaderboard::SetData() {
    const int best = GameData::BestScore();
    if (textBest) textBest->text = best > 0 ? Utility::ChangeThousandsSeparator(best) : std::string("-");
    if (textTurn)
        textTurn->text =
            best > 0 ? std::string("TURN ").append(Utility::ChangeThousandsSeparator(GameData::BestTurn())) : "";
    if (textBoard) textBoard->text.assign(hasService_ ? kServiceTitle : kLocalTitle);
    if (hasService_) {
        Fill(service_);
        return;
    }
    // Shows what is known at once; before the first successful read that is just the player's
    // line, if there is a score.
    Fill(local_);
    if (localRead_) return;
    // Reopening the sheet during a read restarts it, so two reads never run together.
    StopCoroutine(fill_);
    fill_ = StartCoroutine(ReadLocalCo());
}

Routine PanelLeaderboard::ReadLocalCo() {
    std::string folder = Resources::DataFolderAddress();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string path = folder + "/" + std::string(PanelRanking::kDataFile);
    std::string text;
    bool read = false;
    if (path.find("://") == std::string::npos && !WebRequest::FetchedByPage(path)) {
        read = DataFile::ReadBoundedAt(path, text, PanelRanking::kMaxFileBytes) == DataFile::ReadResult::Ok;
    } else {
        WebRequest request = WebRequest::Get(path, PanelRanking::kMaxFileBytes);
        while (!request.isDone()) co_await NextFrame{};
        read = request.result() == WebRequest::Result::Success;
        if (read) text = request.text();
    }
    std::vector<RankingData> records;
    std::string error;
    if (!read || !RankingData::ParseList(text, records, error, static_cast<size_t>(PanelRanking::kRowCount))) {
        // The player's own line is all the board has then.
        Debug::LogWarning("Leaderboard: the local board could not be read from " + path +
                          (error.empty() ? std::string() : ": " + error));
        // localRead_ stays false, so the next SetData without a service board tries the file
        // again.
        co_return;
    }
    local_ = std::move(records);
    localRead_ = true;
    // The service's rows may have arrived while the request was pending; they must not be painted
    // over.
    if (!hasService_) Fill(local_);
}

void PanelLeaderboard::Fill(const std::vector<RankingData>& ranked) {
    const Board board = Place(ranked, OwnRow(), rows.size());
    if (textRank)
        textRank->text =
            board.ownRank > 0 ? std::string("#").append(Utility::ChangeThousandsSeparator(board.ownRank)) : "-";
    for (size_t i = 0; i < rows.size(); ++i) {
        RankingList* row = rows[i];
        if (!row) continue;
        if (i >= board.rows.size()) {
            row->gameObject()->SetActive(false);
            continue;
        }
        const RankingData& r = board.rows[i];
        // A country without a flag of its own shows the ranking panel's default one.
        row->panel = ranking;
        row->SetList(r.rank, ranking ? ranking->GetLangFlag(r.countryName) : nullptr, r.userName, r.score, r.turn);
        if (Image* bg = row->background) bg->color = static_cast<int>(i) == board.own ? kOwnTint : Color::white();
    }
    if (!ownRow) return;
    // The extra row is needed only for a player who has a place but fell outside the rows shown.
    if (board.own >= 0 || board.ownRank == 0) {
        ownRow->gameObject()->SetActive(false);
        return;
    }
    const RankingData own = OwnRow();
    ownRow->panel = ranking;
    ownRow->SetList(board.ownRank, ranking ? ranking->GetLangFlag(own.countryName) : nullptr, own.userName, own.score,
                    own.turn);
    if (Image* bg = ownRow->background) bg->color = kOwnTint;
}
