#include "profile/Wallet.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/PlayerPrefs.h"
#include "profile/GameData.h"
#include "support/TestDir.h"

namespace {

// Two copies of the game on one profile, as two processes: every change of a balance reads and
// writes under one lock, so no copy's grant is written over and no balance is spent twice.
class TwoCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_two_copies_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Starts the other copy: it opens the profile, says so, then answers each byte the parent
    // sends with one byte of its own from step.
    void StartOtherCopy(const std::function<char()>& step) {
        // A connection must not cross the fork: each copy opens its own.
        PlayerPrefs::Close();
        std::filesystem::remove(dir_ / "profile.db");
        ASSERT_EQ(::pipe(toChild_), 0);
        ASSERT_EQ(::pipe(toParent_), 0);
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        // Each side keeps only its own ends, so the child sees the end of input when the parent stops.
        const bool parent = child_ != 0;
        ::close(parent ? toChild_[0] : toChild_[1]);
        ::close(parent ? toParent_[1] : toParent_[0]);
        if (parent) return;
        PlayerPrefs::Open(dir_);
        char byte = 1;
        if (::write(toParent_[1], &byte, 1) != 1) ::_exit(2);
        while (::read(toChild_[0], &byte, 1) == 1) {
            byte = step();
            if (::write(toParent_[1], &byte, 1) != 1) ::_exit(2);
        }
        PlayerPrefs::Close();
        ::_exit(0);
    }
    // Sends the other copy a go; its answer is collected by Answer.
    void Go() {
        const char byte = 1;
        ASSERT_EQ(::write(toChild_[1], &byte, 1), 1);
    }
    char Answer() {
        char byte = 0;
        EXPECT_EQ(::read(toParent_[0], &byte, 1), 1);
        return byte;
    }
    void OpenAndWaitForTheOtherCopy() {
        PlayerPrefs::Open(dir_);
        Answer();
    }
    void StopOtherCopy() {
        ::close(toChild_[1]);
        ::close(toParent_[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child_, &status, 0), child_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::filesystem::path dir_;
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t child_ = -1;
};

constexpr int kGrants = 150;

}  // namespace

TEST_F(TwoCopiesTest, GrantsOfBothCopiesAllArrive) {
    StartOtherCopy([] {
        for (int i = 0; i < kGrants; ++i) {
            GameData::AddCoin(1);
            GameData::AddGem(2);
        }
        return char{1};
    });
    OpenAndWaitForTheOtherCopy();
    Go();
    for (int i = 0; i < kGrants; ++i) {
        GameData::AddCoin(1);
        GameData::AddGem(2);
    }
    Answer();
    StopOtherCopy();
    EXPECT_EQ(GameData::Coin(), 2 * kGrants);
    EXPECT_EQ(GameData::Gem(), 4 * kGrants);
}

TEST_F(TwoCopiesTest, ABalanceThatPaysForOneIsSpentOnce) {
    // Both copies try to buy at the same moment with gems for one: exactly one of them gets it.
    using Buy = std::function<bool()>;
    const struct {
        const char* what;
        Buy buy;
    } cases[] = {
        {"a skin", [] { return Wallet::Spend(CostType::Gem, 20, [] { GameData::Ball(3, 1); }); }},
        {"a coin pack", [] { return Wallet::Trade(CostType::Gem, 20, CostType::Coin, 150); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOtherCopy([&] { return static_cast<char>(c.buy()); });
        OpenAndWaitForTheOtherCopy();
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(round);
            PlayerPrefs::SetInt("Gem", 30);
            PlayerPrefs::SetInt("Coin", 0);
            Go();
            const bool mine = c.buy();
            const bool theirs = Answer() == 1;
            EXPECT_EQ(int{mine} + int{theirs}, 1);
            EXPECT_EQ(GameData::Gem(), 10);
        }
        StopOtherCopy();
    }
}
