/*
 * Checks that a PrefsTransaction groups PlayerPrefs writes: Commit keeps them, and leaving the
 * scope without it undoes them. The tests write through the static store while a scope is alive,
 * then call Reopen once every scope has ended, so the later reads show what survived a close and a
 * fresh open.
 */
#include "platform/store/PrefsTransaction.h"

#include <gtest/gtest.h>

#include <string>

#include "PrefsFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using PrefsTransactionTest = PlayerPrefsTest;

TEST_F(PrefsTransactionTest, WritesLandTogetherOrNotAtAllAndSurviveReopening) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        // Clears what the committed pass stored; otherwise "ball 3" and "note" would still be
        // there when the abandoned pass expects 0 and no key.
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
            // Overwrites a key the outer scope has written but not committed. The undo must bring
            // back that pending 1, not the state from before the outer scope.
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
        // Destroyed before outer, being declared after it, so the scopes close from the inside
        // out.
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
