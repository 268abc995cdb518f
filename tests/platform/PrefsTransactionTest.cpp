#include "platform/store/PrefsTransaction.h"

#include "platform/core/AppInfo.h"
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class PrefsTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "salvo-tx-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        AppInfo::SetName("");
        setenv("APP_DATA_DIR", (dir_ / "lazy").c_str(), 1);
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        unsetenv("APP_DATA_DIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    }

    fs::path dir_;
};

TEST_F(PrefsTransactionTest, WritesLandTogetherOrNotAtAllAndSurviveReopening) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("coins", 100);
        {
            PrefsTransaction transaction;
            PlayerPrefs::SetInt("coins", 40);
            PlayerPrefs::SetInt("ball 3", 1);
            PlayerPrefs::SetString("note", "bought");
            // The scope reads its own writes.
            EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
            if (commit) {
                EXPECT_TRUE(transaction.Commit());
            }
        }
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), commit ? 40 : 100);
        EXPECT_EQ(PlayerPrefs::GetInt("ball 3"), commit ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::HasKey("note"), commit);
    }
}

TEST_F(PrefsTransactionTest, NestedScopesUndoOnlyWhatTheyOwn) {
    {
        PrefsTransaction outer;
        PlayerPrefs::SetInt("outer", 1);
        {
            PrefsTransaction kept;
            PlayerPrefs::SetInt("kept", 1);
            EXPECT_TRUE(kept.Commit());
        }
        {
            PrefsTransaction dropped;
            PlayerPrefs::SetInt("dropped", 1);
            PlayerPrefs::SetInt("outer", 99);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("outer"), 1);
        EXPECT_TRUE(outer.Commit());
        EXPECT_FALSE(outer.Commit()) << "a scope ends once";
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("outer"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));

    // An inner commit is only kept if the outer scope is.
    {
        PrefsTransaction outer;
        PrefsTransaction inner;
        PlayerPrefs::SetInt("inner only", 1);
        EXPECT_TRUE(inner.Commit());
    }
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("inner only"));

    // Writes after the scopes commit on their own again.
    PlayerPrefs::SetInt("after", 5);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 5);
}

}  // namespace
