/*
 * Fills one ranking row, which can be filled again for another player. SetList shows either a
 * medal or the rank label, using MedalIndex and RankText to choose.
 */
#include "screens/RankingList.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PanelRanking.h"
#include "shell/Utility.h"

std::string RankingList::RankText(int rank, int score) {
    return rank != 0 && score != 0 ? std::to_string(rank) : std::string("-");
}

// Rank 2 with a score of 900 gives index 1; rank 2 with score 0 gives -1, and its label then reads
// "-".
int RankingList::MedalIndex(int rank, int score) { return score > 0 && rank >= 1 && rank <= 3 ? rank - 1 : -1; }

void RankingList::SetList(int rank, Sprite* flag, std::string_view name, int score, int turn) {
    // Clears the medal of an earlier fill before choosing the new one.
    for (Image* m : medal)
        if (m) m->gameObject()->SetActive(false);
    const int medalIndex = MedalIndex(rank, score);
    if (medalIndex >= 0) {
        if (textRank) textRank->gameObject()->SetActive(false);
        if (Image* m = medal[static_cast<size_t>(medalIndex)]) m->gameObject()->SetActive(true);
    } else if (textRank) {
        // Shown again explicitly, since an earlier fill with a medal may have hidden it.
        textRank->gameObject()->SetActive(true);
        textRank->text = RankText(rank, score);
    }
    if (!flag && panel) flag = panel->GetLangFlag("flag_default");
    if (imageFlag) imageFlag->sprite = flag;
    if (textName) textName->text.assign(name);
    if (textScore) textScore->text = score != 0 ? Utility::ChangeThousandsSeparator(score) : std::string("-");
    // Depends on the score, not the turn: without a score the turn count is a dash too.
    if (textTurn) textTurn->text = score != 0 ? std::to_string(turn) : std::string("-");
    gameObject()->SetActive(true);
}
