// Killing the game at the worst moments of a purchase: the store has answered but the game
// has not granted yet, or the game is inside the grant's or a spend's transaction. The next
// start must find every purchase granted exactly once and every spend with its unlock.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Purchase.h"
#include "platform/store/PlayerPrefs.h"
#include "profile/GameData.h"
#include "profile/Products.h"
#include "profile/Settings.h"
#include "profile/Wallet.h"
#include "screens/CtrHome.h"
#include "screens/HomeFlow.h"
#include "screens/PanelShop.h"
#include "support/TestDir.h"

namespace {

// Each test forks a child that plays on dir_ and dies by SIGKILL, then starts the game again in
// the parent on the same directory. SIGKILL cannot be caught, so no destructor or exit handler
// saves anything on the way out, and the next start sees only what the child had already stored.
class PurchaseCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_purchase_crash_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload reports a failed cleanup without throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Harness::Options Options() const {
        Harness::Options options;
        options.dataDir = dir_;
        return options;
    }
    static void OpenHome(Harness& h) { EnterHomeNamed(h, 0.3f); }
    static PanelShop* Shop(Harness& h) {
        GameObject* controller = h.Find("CtrHome");
        CtrHome* home = controller ? controller->GetComponent<CtrHome>() : nullptr;
        return home ? dynamic_cast<PanelShop*>(home->panelShop) : nullptr;
    }

    // Runs work in a child on the test's profile; the child tells the parent through the pipe
    // when it is about to act, then runs frames until it is killed. Returns its pid (or -1).
    pid_t StartChild(const std::function<void(Harness&)>& work, int& ready) {
        int ends[2];
        if (pipe(ends) != 0) return -1;
        // The parent holds no live harness at this point, so the child builds its own from scratch
        // on the shared directory.
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            // Ends a hung child after 30 s. It then dies by SIGALRM, which the checks for SIGKILL
            // do not accept.
            alarm(30);
            Debug::SetQuiet(true);
            Harness h(Options());
            OpenHome(h);
            const char byte = 1;
            // _exit skips the exit handlers and buffered output that the child copied from the
            // test process.
            if (write(ends[1], &byte, 1) != 1) _exit(2);
            work(h);
            // Never returns, so the child cannot fall back into the test runner and carry on with
            // the parent's tests.
            for (;;) h.Frame();
        }
        // The parent gives up its write end so that read reports end of file when the child dies
        // before signalling. With that end open it would block forever.
        close(ends[1]);
        ready = ends[0];
        return child;
    }
    // Waits for the child's signal, lets it run delay microseconds, then kills it.
    static bool KillAfter(pid_t child, int ready, useconds_t delay) {
        char byte = 0;
        const bool started = read(ready, &byte, 1) == 1;
        close(ready);
        if (started) usleep(delay);
        // Sent even when the child gave no signal, so that waitpid below always has an ending to
        // collect.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // A child that kills itself: waits until it is gone.
    static bool Died(pid_t child, int ready) {
        char byte = 0;
        const bool started = read(ready, &byte, 1) == 1;
        close(ready);
        if (!started) return false;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // The next start of the game: home runs long enough for the store to offer what is unfinished.
    struct Start {
        int gems = 0;
        int coins = 0;
        int skin = 0;
        size_t pending = 0;
    };
    Start NextStart() const {
        Harness h(Options());
        OpenHome(h);
        h.Run(0.3f);
        // The values fill Start by position, so their order must follow its fields. They are read
        // while the harness is still alive.
        return {GameData::Gem(), GameData::Coin(), GameData::Ball(1), h.Purchases().PendingTokens().size()};
    }
    std::string TokenFileText() const {
        // A missing file reads as empty text, so a search for a token simply finds nothing.
        std::ifstream in(dir_ / Purchase::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
};

// Has to match the pack the tests buy, kGemPacks[1], whose product name is "salvo_gems_80".
constexpr int kPackGems = 80;

}  // namespace

TEST_F(PurchaseCrashTest, AnsweredPurchaseKilledBeforeTheGrantIsGrantedOnceOnTheNextStart) {
    int ready = -1;
    // The kill comes inside the answer callback, so the store has answered but no gem has been
    // added.
    const pid_t child = StartChild(
        [](Harness&) { Purchase::Buy(Products::kGemPacks[1].product, [](const PurchaseAnswer&) { raise(SIGKILL); }); },
        ready);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Died(child, ready));
    ASSERT_NE(TokenFileText().find("salvo_gems_80"), std::string::npos) << "answered: the token is on disk";
    // The first start makes the grant and the second must leave it alone: 80 both times, where a
    // repeated grant would show 160.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Start start = NextStart();
        EXPECT_EQ(start.gems, kPackGems);
        EXPECT_EQ(start.pending, 0u) << "granted and finished";
    }
}

TEST_F(PurchaseCrashTest, KilledInsideTheGrantsTransactionGrantsOnceOnTheNextStart) {
    int ready = -1;
    const pid_t child = StartChild(
        [](Harness&) {
            Purchase::Buy(Products::kGemPacks[1].product, [](const PurchaseAnswer& answer) {
                // The gems and the granted mark are written together but not committed. If only
                // the gems outlived the kill, the next start would reach 160; if only the mark
                // did, it would stay at 0.
                Wallet::Atomically([&] {
                    GameData::AddGem(kPackGems);
                    PlayerPrefs::SetInt(Wallet::KeyPurchaseGranted(answer.token), 1);
                    raise(SIGKILL);
                });
            });
        },
        ready);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Died(child, ready));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(NextStart().gems, kPackGems);
    }
}

TEST_F(PurchaseCrashTest, KillBetweenASpendAndItsUnlockLeavesBothOrNeither) {
    struct Case {
        const char* when;
        bool unlockWritten;
    };
    for (const Case c : {Case{"after the spend", false}, Case{"after the unlock, before the commit", true}}) {
        SCOPED_TRACE(c.when);
        // Each case starts from an empty profile, so nothing of the previous round counts.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        int ready = -1;
        const bool unlockWritten = c.unlockWritten;
        const pid_t child = StartChild(
            [unlockWritten](Harness& h) {
                h.Prefs().SetInt("Coin", 500);
                // The callback runs inside the spend's transaction, so the kill comes before the
                // commit in both cases.
                Wallet::Spend(CostType::Coin, 300, [unlockWritten] {
                    if (unlockWritten) GameData::Ball(1, 1);
                    raise(SIGKILL);
                });
            },
            ready);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(Died(child, ready));
        const Start start = NextStart();
        // The 500 stored beforehand survives and the open spend does not. 200 without the skin
        // would mean coins paid for nothing.
        EXPECT_EQ(start.coins, 500);
        EXPECT_EQ(start.skin, 0);
    }
}

TEST_F(PurchaseCrashTest, KillAtARandomMomentOfAGemPurchaseNeverLosesOrRepeatsIt) {
    // The fixed seed repeats the same delays, up to 60 ms, though the point the child has reached
    // still varies from run to run.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<useconds_t> delay(0, 60000);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        int ready = -1;
        const pid_t child = StartChild(
            [](Harness& h) {
                // Buys through the shop's own button handler, so the kill can land anywhere in the
                // real path from request to grant.
                if (PanelShop* shop = Shop(h)) shop->Click_BuyGem(1);
            },
            ready);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(KillAfter(child, ready, delay(random)));
        // Has to be read before the next start, because that start finishes what is pending.
        const bool answered = TokenFileText().find("salvo_gems_80") != std::string::npos;
        const Start first = NextStart();
        // Without a token in the file both totals are accepted, but no partial or doubled one;
        // with a token only 80 will do.
        EXPECT_TRUE(first.gems == 0 || first.gems == kPackGems) << first.gems;
        if (answered) {
            EXPECT_EQ(first.gems, kPackGems) << "an answered purchase is never lost";
        }
        EXPECT_EQ(first.pending, 0u);
        EXPECT_EQ(NextStart().gems, first.gems) << "and never granted again";
    }
}
