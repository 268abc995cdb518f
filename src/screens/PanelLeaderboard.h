#pragma once
// The leaderboard sheet: the player's best score, best turn and place, and the top rows of a
// board in the ranking panel's row look. The board is a plain list of ranked rows: the local
// board (the packaged ranking file the ranking panel lists, read the same way, with the player
// placed among them by best score) until SetServiceBoard hands in the service's all-time rows,
// which are shown as they come.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "screens/RankingData.h"
#include "screens/ServiceScreen.h"

class PanelRanking;
class RankingList;
class Text;

class PanelLeaderboard : public ServiceScreen {
public:
    // The rows shown, top first (built by the scene builder).
    std::vector<RankingList*> rows;
    // The player's own row under them, shown when the player is placed below the rows shown.
    RankingList* ownRow = nullptr;
    // Where the flags are found.
    PanelRanking* ranking = nullptr;
    Text* textBest = nullptr;
    Text* textTurn = nullptr;
    Text* textRank = nullptr;
    Text* textBoard = nullptr;

    // A board with the player on it: the rows to show and which of them is the player's.
    struct Board {
        std::vector<RankingData> rows;
        int own = -1;     // index in rows, -1 when the player is not among them
        int ownRank = 0;  // 1 = first; 0 while the player has no score
    };
    // Places own among ranked (top first) by score: a row of the same name and score is taken
    // as the player's own, otherwise own goes in below every higher or equal score. The first
    // `shown` rows are returned, numbered from 1.
    static Board Place(const std::vector<RankingData>& ranked, const RankingData& own, size_t shown);

    // The service's all-time board (top first); the sheet shows it instead of the local one.
    void SetServiceBoard(std::vector<RankingData> allTime);

    void SetData() override;

    static constexpr std::string_view kLocalTitle = "LOCAL BOARD";
    static constexpr std::string_view kServiceTitle = "ALL TIME";

private:
    Routine ReadLocalCo();
    void Fill(const std::vector<RankingData>& ranked);

    std::vector<RankingData> local_;
    bool localRead_ = false;
    std::vector<RankingData> service_;
    bool hasService_ = false;
    RoutineHandle fill_;
};
