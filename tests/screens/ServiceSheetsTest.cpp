// The leaderboard and achievements sheets of the home screen: the player's place on a board,
// and an achievement's gems granted once, with its day, across restarts.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/HomeFlow.h"
#include "screens/PanelAchievements.h"
#include "screens/PanelLeaderboard.h"
#include "screens/PanelMyPage.h"
#include "services/GPGSIds.h"
#include "services/GameServicesSync.h"

namespace {

// The rank is not set here, so the ranks that Names() prints are the ones Place() worked out.
RankingData Row(std::string name, int score) {
    RankingData r;
    r.userName = std::move(name);
    r.score = score;
    r.turn = 1;
    return r;
}

// Joins name and rank, as in "me:2", so one vector comparison checks order, ranks and the number
// of rows together.
std::vector<std::string> Names(const PanelLeaderboard::Board& board) {
    std::vector<std::string> out;
    for (const RankingData& r : board.rows) out.push_back(r.userName + ":" + std::to_string(r.rank));
    return out;
}

TEST(LeaderboardPlace, ThePlayerStandsBelowEveryHigherOrEqualScoreAndIsListedOnce) {
    // Sorted from high to low, with a tie at 500 so that a third 500 can be seen to go below both.
    const std::vector<RankingData> board = {Row("a", 900), Row("b", 500), Row("c", 500), Row("d", 100)};
    struct Case {
        const char* what;
        std::vector<RankingData> ranked;
        RankingData own;
        size_t shown;
        std::vector<std::string> rows;
        int own_index;
        int rank;
    };
    // The rank is one more than the number of scores at or above the player's: 500 has 900, 500
    // and 500 ahead of it, giving rank 4 at index 3. A name already listed keeps its row, so b
    // stays at 2. A score of 50 with two rows shown still gets rank 5 but index -1, and a score of
    // 0 gets no place: index -1, rank 0.
    const Case cases[] = {
        {"an empty board", {}, Row("me", 10), 8, {"me:1"}, 0, 1},
        {"between", board, Row("me", 600), 8, {"a:1", "me:2", "b:3", "c:4", "d:5"}, 1, 2},
        {"an equal score goes below", board, Row("me", 500), 8, {"a:1", "b:2", "c:3", "me:4", "d:5"}, 3, 4},
        {"last", board, Row("me", 50), 8, {"a:1", "b:2", "c:3", "d:4", "me:5"}, 4, 5},
        {"already on the board", board, Row("b", 500), 8, {"a:1", "b:2", "c:3", "d:4"}, 1, 2},
        {"below the rows shown", board, Row("me", 50), 2, {"a:1", "b:2"}, -1, 5},
        {"no score yet", board, Row("me", 0), 8, {"a:1", "b:2", "c:3", "d:4"}, -1, 0},
    };
    for (const Case& c : cases) {
        const PanelLeaderboard::Board placed = PanelLeaderboard::Place(c.ranked, c.own, c.shown);
        EXPECT_EQ(Names(placed), c.rows) << c.what;
        EXPECT_EQ(placed.own, c.own_index) << c.what;
        EXPECT_EQ(placed.ownRank, c.rank) << c.what;
    }
}

// A missing object or text gives "(missing)", so a wrong path shows up as a readable mismatch and
// not as a null dereference.
std::string Shown(const Harness& h, const std::string& path, const char* sheet = "PanelAchievements") {
    const GameObject* object = h.Find(std::string("ServiceSheets/") + sheet + "/" + path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text : "(missing)";
}

TEST(LeaderboardSheet, TheBestStandsAtItsPlaceAmongThePackagedBoard) {
    Harness h;
    h.Prefs().SetInt("BestScore", 975000);
    h.Prefs().SetInt("BestTurn", 1234);
    ASSERT_NE(EnterHomeNamed(h, 0.6f), nullptr);
    ASSERT_TRUE(h.Tap("Canvas/Home/Leaderboard"));
    h.Run(0.5f);
    constexpr const char* kSheet = "PanelLeaderboard";
    EXPECT_EQ(Shown(h, "MyBest/Best", kSheet), "975,000");
    EXPECT_EQ(Shown(h, "MyBest/Turn", kSheet), "TURN 1,234");
    // Two packaged scores are higher.
    EXPECT_EQ(Shown(h, "MyBest/Rank", kSheet), "#3");
    EXPECT_EQ(Shown(h, "Row1/Name", kSheet), "PipAce");
    // Row objects count from 0 while ranks count from 1, so rank 3 stands in Row2 and Row3 shows
    // rank 4.
    EXPECT_EQ(Shown(h, "Row2/Name", kSheet), "Tester");
    EXPECT_EQ(Shown(h, "Row3/Name", kSheet), "JuniperAce");
    EXPECT_EQ(Shown(h, "Row3/Rank", kSheet), "4") << "the rows below the player move down one";
    EXPECT_EQ(Shown(h, "Board", kSheet), PanelLeaderboard::kLocalTitle);
    EXPECT_FALSE(h.Find("ServiceSheets/PanelLeaderboard/Own")->activeSelf()) << "the player is among the top rows";

    // Further down the board the player's own row stands under the top ones.
    h.PressBack();
    h.Run(0.5f);
    // Changed while the sheet is closed and without a restart, so the sheet has to work out the
    // place anew each time it opens.
    h.Prefs().SetInt("BestScore", 900000);
    ASSERT_TRUE(h.Tap("Canvas/Home/Leaderboard"));
    h.Run(0.5f);
    EXPECT_EQ(Shown(h, "MyBest/Rank", kSheet), "#13");
    // Rank 13 lies beyond the top rows, so the separate row carries it, while Row7, the eighth
    // from the top, still holds a packaged name.
    EXPECT_EQ(Shown(h, "Own/Rank", kSheet), "13");
    EXPECT_EQ(Shown(h, "Own/Name", kSheet), "Tester");
    EXPECT_EQ(Shown(h, "Row7/Name", kSheet), "Gale");
}

TEST(AchievementReward, GemsComeOnceWithTheUnlockAndItsDayAcrossRestarts) {
    Harness h;
    // One gem short of the top: the reward stops there.
    h.Prefs().SetInt("Gem", INT_MAX - 1);
    // One play is enough for the first-game achievement, while 632 of 1,000 blocks leaves the one
    // in Row4 open. The test thus sees a reached and an unreached row side by side.
    h.Prefs().SetInt("CountPlay", 1);
    h.Prefs().SetInt("CountBreakBricks", 632);
    ASSERT_NE(EnterHomeNamed(h, 0.6f), nullptr);
    ASSERT_TRUE(h.Tap("Canvas/Home/Achievements"));
    h.Run(0.5f);
    const std::string key = GameServicesSync::KeyReachedDate(GPGSIds::achievement_first_game);
    const std::string day = h.Prefs().GetString(key);
    // Four digits, a dash, two, a dash and two make 10. Fatal, because the day is used in the
    // comparisons that follow.
    ASSERT_EQ(day.size(), 10u) << "the day is kept with the unlock, as 2027-01-31";
    EXPECT_EQ(h.Prefs().GetInt("Gem"), INT_MAX);
    EXPECT_EQ(Shown(h, "Row0/Date"), "Reached\n" + day);
    EXPECT_EQ(Shown(h, "Row4/Progress"), "632 / 1,000 blocks");
    EXPECT_EQ(Shown(h, "Row4/Date"), "Not reached");

    // Moved away from the cap on purpose: at INT_MAX a second grant would change nothing and go
    // unseen, while at 100 it shows.
    h.Prefs().SetInt("Gem", 100);
    for (int start = 0; start < 2; ++start) {
        h.Restart();
        ASSERT_NE(EnterHomeNamed(h, 0.6f), nullptr);
        ASSERT_TRUE(h.Tap("Canvas/Home/Achievements"));
        h.Run(0.5f);
        EXPECT_EQ(h.Prefs().GetInt("Gem"), 100) << "start " << start << ": nothing is granted twice";
        EXPECT_EQ(h.Prefs().GetString(key), day);
    }

    // The next milestone reached pays its own gems, once.
    h.Prefs().SetInt("CountBreakBricks", 1000);
    // The sheet is closed and opened again so that it takes in the new count.
    h.PressBack();
    h.Run(0.5f);
    ASSERT_TRUE(h.Tap("Canvas/Home/Achievements"));
    h.Run(0.5f);
    // 100 plus 5 for this milestone. The first-game reward is not added again, although the sheet
    // was opened once more.
    EXPECT_EQ(h.Prefs().GetInt("Gem"), 105);
    EXPECT_EQ(Shown(h, "Row4/Progress"), "1,000 / 1,000 blocks");
}

}  // namespace

namespace {

TEST(AchievementSheet, TheBackKeyClosesTheSheetOverTheProfilePageAndLeavesThePage) {
    Harness h;
    ASSERT_NE(EnterHomeNamed(h, 0.6f), nullptr);
    ASSERT_TRUE(h.Tap("Canvas/Home/MyPage"));
    h.Run(0.6f);
    ASSERT_TRUE(h.Tap("Canvas/PanelMyPage/MyInfoGroup/Achievements"));
    h.Run(0.5f);
    // Both pointers are used after the sheet and the page have closed. That works because closing
    // hides the sheet's object and does not destroy it.
    const auto* sheet = h.Find("ServiceSheets/PanelAchievements")->GetComponent<PanelAchievements>();
    const auto* page = h.Find("Canvas/PanelMyPage")->GetComponent<PanelMyPage>();
    ASSERT_TRUE(sheet->isOpen);
    h.PressBack();
    h.Run(0.5f);
    EXPECT_FALSE(sheet->isOpen);
    EXPECT_FALSE(sheet->gameObject()->activeSelf()) << "hidden once faded out";
    EXPECT_TRUE(page->isOpen) << "the page under the sheet stays";
    // The first back key went to the sheet on top; with that gone, the second one reaches the
    // page.
    h.PressBack();
    h.Run(0.5f);
    EXPECT_FALSE(page->isOpen);
}

}  // namespace
