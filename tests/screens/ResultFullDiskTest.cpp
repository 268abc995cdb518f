#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/FaultyVfs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsTransaction.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/CoinGem.h"
#include "screens/CtrResult.h"
#include "screens/PlayFlow.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

struct Game {
    int score = 0;
    int turn = 1;
    int broken = 0;
    int lucky = 0;
    int allClear = 0;
};

// Every stored total a finished game changes.
struct Profile {
    int coins = 0;
    int bestScore = 0;
    int bestTurn = 0;
    int level = 1;
    float exp = 0.0f;
    int countPlay = 0;
    int countBreakBricks = 0;
    int countLuckyBonus = 0;
    int countAllClear = 0;
    int savedScore = 0;
    int savedTurn = 0;

    bool operator==(const Profile&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Profile& p) {
    return out << "{coins " << p.coins << ", best " << p.bestScore << "/" << p.bestTurn << ", level " << p.level
               << " exp " << p.exp << ", played " << p.countPlay << ", bricks " << p.countBreakBricks << ", lucky "
               << p.countLuckyBonus << ", all clear " << p.countAllClear << ", saved " << p.savedScore << "/"
               << p.savedTurn << "}";
}

// The profile once game has been folded into it, by the rules of the result.
Profile After(Profile p, const Game& game) {
    p.countPlay += 1;
    p.countBreakBricks += game.broken;
    p.countLuckyBonus += game.lucky;
    p.countAllClear += game.allClear;
    if (game.score > p.bestScore) {
        p.bestScore = game.score;
        p.bestTurn = game.turn;
    }
    p.savedScore = game.score;
    p.savedTurn = game.turn;
    if (game.broken >= 1) {
        const GameData::ExpChain chain = GameData::LevelChain(
            p.level, p.exp, CtrResult::ExpReward(game.turn, game.score, game.lucky, game.allClear));
        p.level = chain.level;
        p.exp = static_cast<float>(chain.exp);
        p.coins += CtrResult::CoinReward(game.turn, game.score, game.lucky, game.allClear);
    }
    return p;
}

// The result screen on a profile whose disk fills up and empties again on demand.
class ResultOnAFullDisk : public ::testing::Test {
protected:
    FaultyVfs disk;  // made first: the harness opens the profile through it
    Harness h;

    const Profile before{100, 1500, 9, 3, 12.5f, 4, 60, 2, 1, 300, 6};
    const Game first{2400, 31, 40, 2, 1};  // a new best
    const Game second{900, 14, 12, 0, 0};  // no record

    void SetUp() override {
        Write(before);
        ASSERT_EQ(Read(), before);
    }

    Profile Read() const {
        const auto p = h.Prefs();
        return {p.GetInt("Coin"),
                p.GetInt("BestScore"),
                p.GetInt("BestTurn"),
                p.GetInt("PlayerLevel", 1),
                p.GetFloat("PlayerExp"),
                p.GetInt("CountPlay"),
                p.GetInt("CountBreakBricks"),
                p.GetInt("CountLuckyBonus"),
                p.GetInt("CountAllClear"),
                p.GetInt("Save_Score"),
                p.GetInt("Save_Turn")};
    }
    void Write(const Profile& o) const {
        const auto p = h.Prefs();
        p.SetInt("Coin", o.coins);
        p.SetInt("BestScore", o.bestScore);
        p.SetInt("BestTurn", o.bestTurn);
        p.SetInt("PlayerLevel", o.level);
        p.SetFloat("PlayerExp", o.exp);
        p.SetInt("CountPlay", o.countPlay);
        p.SetInt("CountBreakBricks", o.countBreakBricks);
        p.SetInt("CountLuckyBonus", o.countLuckyBonus);
        p.SetInt("CountAllClear", o.countAllClear);
        p.SetInt("Save_Score", o.savedScore);
        p.SetInt("Save_Turn", o.savedTurn);
    }

    // The play scene hands game over, as it does when a game ends; the result opens.
    void EndGame(const Game& game) {
        PlayManager* manager = PlayManager::Instance();
        manager->score = game.score;
        manager->turn = game.turn;
        manager->countPlay = 0;
        manager->countBreakeBrick = game.broken;
        manager->countLuckyBonus = game.lucky;
        manager->countAllClear = game.allClear;
        h.LoadScene("4_Result");
    }
    static CommonUI* Ui() { return PlayManager::Existing()->commonUI; }
    static std::string Toast() { return Ui()->textToast->text; }
    static bool ToastShown() { return Ui()->toast->anchoredPosition.y < 1.0f; }
    static long long CoinLabel() { return Ui()->_CoinGem->shownCoin(); }
    bool ShowsToast(std::string_view text) {
        return h.RunUntil([text] { return ToastShown() && Toast() == text; }, 0.5f);
    }
};

TEST_F(ResultOnAFullDisk, TheGamesWaitToldAndAreStoredOnceWhenThereIsRoomAgain) {
    disk.Set(DeviceFault::DiskFull);
    for (const Game& game : {first, second}) {
        SCOPED_TRACE(game.score);
        EndGame(game);
        EXPECT_TRUE(ShowsToast("This game will be saved as soon as it can be."));
        EXPECT_EQ(Read(), before) << "nothing of it reached the full disk";
        // The screen still counts what the game earned, and no label shows coins the disk refused.
        ASSERT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
        const CtrResult* result = FindObjectOfType<CtrResult>(true);
        EXPECT_EQ(result->textCoin->text,
                  std::to_string(CtrResult::CoinReward(game.turn, game.score, game.lucky, game.allClear)));
        EXPECT_EQ(CoinLabel(), before.coins);
        h.LoadScene("2_Home");
        h.Run(0.5f);
        EXPECT_EQ(Read(), before);
    }

    disk.Set(DeviceFault::None);
    const Profile expected = After(After(before, first), second);
    ASSERT_TRUE(h.RunUntil([&] { return Read() != before; }, 3.0f)) << "nothing stored once the disk had room";
    EXPECT_EQ(Read(), expected);
    EXPECT_TRUE(ShowsToast("Your last games are saved."));
    h.Frame();
    EXPECT_EQ(CoinLabel(), expected.coins);
    // The best the full disk held back reaches the leaderboard now.
    EXPECT_EQ(h.GameServices().Submissions(), std::vector<long>{first.score});

    // Later retries, another screen and a new start of the game find nothing more to add.
    h.Run(5.0f);
    EXPECT_EQ(Read(), expected);
    h.LoadScene("2_Home");
    h.Run(3.0f);
    EXPECT_EQ(Read(), expected);
    EXPECT_EQ(h.GameServices().Submissions(), std::vector<long>{first.score});
    h.Restart();
    h.Run(5.0f);
    EXPECT_EQ(Read(), expected);
}

// A retry must not land inside someone else's transaction: that one may still roll back and
// take the game with it.
TEST_F(ResultOnAFullDisk, ARetryWaitsForAnOpenTransactionToEnd) {
    disk.Set(DeviceFault::DiskFull);
    EndGame(first);
    ASSERT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
    disk.Set(DeviceFault::None);
    {
        PrefsTransaction abandoned;
        h.Prefs().SetInt("Gem", 5);
        h.Run(5.0f);
    }
    EXPECT_EQ(h.Prefs().GetInt("Gem"), 0);
    ASSERT_TRUE(h.RunUntil([&] { return Read() != before; }, 3.0f));
    EXPECT_EQ(Read(), After(before, first));
    h.Run(5.0f);
    EXPECT_EQ(Read(), After(before, first));
}

}  // namespace
