#pragma once
// One row of the ranking list: medal or rank number, flag, name, score and turn count.

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

class Image;
class PanelRanking;
class Sprite;
class Text;

class RankingList : public Component {
public:
    // Medals of ranks 1, 2 and 3.
    std::array<Image*, 3> medal{};
    Text* textRank = nullptr;
    Image* imageFlag = nullptr;
    Text* textName = nullptr;
    Text* textScore = nullptr;
    Text* textTurn = nullptr;
    // The row's backing card (tinted for the player's own row).
    Image* background = nullptr;
    // The panel whose "flag_default" stands in for a missing flag.
    PanelRanking* panel = nullptr;

    // Fills and shows the row; a null flag shows the panel's "flag_default".
    void SetList(int rank, Sprite* flag, std::string_view name, int score, int turn);

    // The rank label: the number when rank and score are both set, else "-".
    static std::string RankText(int rank, int score);
    // Index of the medal a row shows (0..2), or -1 for none: ranks 1-3 with a score.
    static int MedalIndex(int rank, int score);
};
