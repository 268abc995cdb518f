/*
 * Checks the life of a singleton through the game manager: made on first request, kept in the
 * persistent scene across loads, reported when doubled and not made again once destroyed. Each
 * test builds its own harness, because this state belongs to one engine run.
 */
#include "services/Singleton.h"

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/GameManager.h"
#include "shell/PlayManager.h"
#include "support/ExpectedErrors.h"

TEST(SingletonTest, CreatedOnceAndKeptAcrossLoads) {
    Harness h;
    h.LoadScene("1_Title");
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "(Singleton) GameManager");
    EXPECT_EQ(first->gameObject()->scene(), PersistentScene());
    h.LoadScene("2_Home");
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(Singletons::TypeName<PlayManager>(), "PlayManager");
}

TEST(SingletonTest, TwoLiveInstancesAreReported) {
    ExpectLoggedError(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene "
        "might fix it.");
    Harness h;
    h.LoadScene("1_Title");
    // Both are added by hand before Instance() is asked, so the lookup has to adopt the first one
    // instead of creating its own.
    GameManager* a = CreateObject("A")->AddComponent<GameManager>();
    CreateObject("B")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), a);
    EXPECT_TRUE(h.Logged(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
        "scene might fix it."));
}

TEST(SingletonTest, NoNewInstanceAfterTheOldOneIsDestroyed) {
    Harness h;
    h.LoadScene("1_Title");
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    Destroy(manager->gameObject());
    // Gives the destruction a frame to take effect before the manager is asked for again.
    h.Frame();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(
        h.Logged("[Singleton] Instance 'GameManager' already destroyed on application quit. Won't create "
                 "again - returning null."));
}

TEST(SingletonTest, ANewEngineRunStartsFresh) {
    {
        // Ending this run destroys its manager. The next run must not take that for a singleton
        // already destroyed and answer null.
        Harness h;
        h.LoadScene("1_Title");
        ASSERT_NE(GameManager::Instance(), nullptr);
    }
    Harness again;
    again.LoadScene("1_Title");
    EXPECT_NE(GameManager::Instance(), nullptr);
}
