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
#include "screens/CtrResult.h"
#include "screens/PlayFlow.h"
#include "screens/StoredProfile.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

// The result screen on a profile whose disk fills up and empties again on demand.
class ResultOnAFullDisk : public ::testing::Test {
protected:
    FaultyVfs disk;  // made first: the harness opens the profile through it
    Harness h;

    const StoredProfile before{100, 1500, 9, 3, 12.5f, 4, 60, 2, 1, 300, 6};
    const Game first{2400, 31, 40, 2, 1};  // a new best
    const Game second{900, 14, 12, 0, 0};  // no record

    void SetUp() override {
        Write(before);
        ASSERT_EQ(Read(), before);
    }

    StoredProfile Read() const { return StoredProfile::Read(h); }
    void Write(const StoredProfile& o) const { o.Write(h); }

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
    const StoredProfile expected = before.After(first).After(second);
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
    EXPECT_EQ(Read(), before.After(first));
    h.Run(5.0f);
    EXPECT_EQ(Read(), before.After(first));
}

}  // namespace
