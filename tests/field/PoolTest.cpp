/*
 * Exercises the object pools through PoolManager's static calls and the Pool objects behind them:
 * naming, handing out, returning, trimming, and leaving the registry with the scene. A typical
 * test creates a pool for a template, spawns and despawns through PoolManager, then compares the
 * pool's active and inactive lists, whose order matters. Logged lines are checked through the
 * Debug capture, which is restarted just before the step under test so that earlier output does
 * not count. The last test instead compares the pools of the play board with a table of expected
 * settings.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "PlayBoardFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"
#include "support/ExpectedErrors.h"

namespace {

// Keeps the order of the list, so comparing the result checks the order of the copies as well as
// which ones are there.
std::vector<std::string> Names(const std::vector<GameObject*>& copies) {
    std::vector<std::string> names;
    for (const GameObject* copy : copies) names.push_back(copy->name);
    return names;
}

}  // namespace

using PoolTest = BoardEngineTest;

// Serials are padded to three digits and count from 1, so index 6 of the ready list is Dot007. The
// pool's own object is named after the template with "Pool " in front.
TEST_F(PoolTest, SerialsStartAtOneAndCarryOnForCopiesMadeOnDemand) {
    PoolManager::CreatePool(&dot, 20, false, 0);
    Pool* pool = PoolManager::FindPool(&dot);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->inactive.size(), 20u);
    EXPECT_EQ(pool->inactive.front()->name, "Dot001");
    EXPECT_EQ(pool->inactive[6]->name, "Dot007");
    EXPECT_EQ(pool->inactive.back()->name, "Dot020");
    EXPECT_EQ(pool->gameObject()->name, "Pool Dot");

    // Uses up all 20 ready copies, so the next Spawn has to make one. It must carry on with serial
    // 021 and raise the total to 21, not start again at 001.
    for (int i = 0; i < 20; ++i) PoolManager::Spawn(&dot, {}, 0.0f);
    GameObject* extra = PoolManager::Spawn(&dot, {1.0f, 2.0f, 0.0f}, 0.0f);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name, "Dot021");
    EXPECT_EQ(extra->transform()->position(), (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(pool->totalCount(), 21);
}

TEST_F(PoolTest, FirstReturnedIsFirstReused) {
    PoolManager::CreatePool(&dot, 3, false, 0);
    GameObject* a = PoolManager::Spawn(&dot, {}, 0.0f);
    GameObject* b = PoolManager::Spawn(&dot, {}, 0.0f);
    GameObject* c = PoolManager::Spawn(&dot, {}, 0.0f);
    // Returned in the order b, a, c, which differs from both the spawn order and its reverse. Only
    // a queue, filled at the back and emptied at the front, gives b, a, c again; a stack would
    // give c first.
    PoolManager::Despawn(b);
    PoolManager::Despawn(a);
    PoolManager::Despawn(c);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(PoolManager::Spawn(&dot, {}, 0.0f), b);
    EXPECT_EQ(PoolManager::Spawn(&dot, {}, 0.0f), a);
    EXPECT_EQ(PoolManager::Spawn(&dot, {}, 0.0f), c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->transform()->parent(), PoolManager::FindPool(&dot)->transform());
}

// The arguments are one copy made ahead, the limit switched on, and a maximum of one. At the cap
// Spawn answers with null and makes nothing, so callers of a limited pool must expect null.
TEST_F(PoolTest, CappedPoolHandsOutOneCopyAndReusesItAfterItsReturn) {
    PoolManager::CreatePool(&star, 1, true, 1);
    GameObject* first = PoolManager::Spawn(&star, {}, 0.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PoolManager::Spawn(&star, {}, 0.0f), nullptr);
    EXPECT_EQ(PoolManager::FindPool(&star)->totalCount(), 1);
    PoolManager::Despawn(first);
    EXPECT_EQ(PoolManager::Spawn(&star, {}, 0.0f), first);
}

TEST_F(PoolTest, EveryRefusalWritesItsLine) {
    // These are the beginnings of lines expected in the table below. The last one, "PoolManager
    // couldn", begins three of them: the failed despawn, deactivate and destroy.
    ExpectLoggedError("Pool Manager already contains Pool for prefab");
    ExpectLoggedError("Prefab of pool");
    ExpectLoggedError("Pool with prefab Dot has already been added to Pools Dictionary.");
    ExpectLoggedError("PoolManager couldn");
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string line;
    };
    // A plain pointer that the cases capture by value, so each lambda can be stored in the table
    // without capturing the test itself.
    const Template* d = &dot;
    const Case cases[] = {
        {"second CreatePool",
         [d] {
             PoolManager::CreatePool(d, 2, false, 0);
             PoolManager::CreatePool(d, 2, false, 0);
         },
         "Pool Manager already contains Pool for prefab: Dot"},
        {"Add without prefab",
         [] {
             // The pool component is added by hand and its prefab is left unset, so the message
             // can only name the object that carries it, Loose.
             Pool* pool = CreateObject("Loose")->AddComponent<Pool>();
             PoolManager::Add(pool);
         },
         "Prefab of pool: Loose is empty! Can't add pool to Pools Dictionary."},
        {"Add of a second pool",
         [d] {
             PoolManager::CreatePool(d, 1, false, 0);
             Pool* pool = CreateObject("Other")->AddComponent<Pool>();
             pool->prefab = d;
             PoolManager::Add(pool);
         },
         "Pool with prefab Dot has already been added to Pools Dictionary."},
        {"Spawn of an unknown prefab", [d] { EXPECT_NE(PoolManager::Spawn(d, {}, 0.0f), nullptr); },
         "Prefab not found in existing pool: Dot New Pool has been created."},
        {"Despawn twice",
         [d] {
             // The first return moves the copy to the ready list. The second finds no pool that
             // has it in use, so the message names the copy and not the template.
             PoolManager::CreatePool(d, 1, false, 0);
             GameObject* copy = PoolManager::Spawn(d, {}, 0.0f);
             PoolManager::Despawn(copy);
             PoolManager::Despawn(copy);
         },
         "PoolManager couldn't find Pool for instance: Dot001"},
        {"Pool.Despawn of a ready copy",
         [d] {
             // Goes to the pool directly, past PoolManager. A ready copy is not in use, so the
             // pool itself refuses and names both the copy and its own object.
             PoolManager::CreatePool(d, 1, false, 0);
             Pool* pool = PoolManager::FindPool(d);
             pool->Despawn(pool->inactive.front());
         },
         "Can't despawn - Instance not found: Dot001 in Pool Pool Dot"},
        {"PreLoad without prefab", [] { CreateObject("Empty")->AddComponent<Pool>()->PreLoad(); },
         "Prefab in pool empty! No Preload happening. Please check references."},
        {"DestroyCount beyond the ready copies",
         [d] {
             // Asks for 5 with only 2 ready. The request is cut down to what is there: both copies
             // go and the line reports the two numbers.
             PoolManager::CreatePool(d, 2, false, 0);
             PoolManager::FindPool(d)->DestroyCount(5);
             EXPECT_TRUE(PoolManager::FindPool(d)->inactive.empty());
         },
         "Destroy Count value: 5 is greater than inactive Count: 2. Destroying all available inactive objects of "
         "type: Dot. Use DestroyUnused(false) instead to achieve the same."},
        {"DeactivatePool of an unknown prefab", [d] { PoolManager::DeactivatePool(d); },
         "PoolManager couldn't find Pool for prefab to deactivate: Dot"},
        {"DestroyPool of an unknown prefab", [d] { PoolManager::DestroyPool(d); },
         "PoolManager couldn't find Pool for prefab to destroy: Dot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty registry: a Dot pool left by one case would make "Spawn of an
        // unknown prefab" find a pool. The capture starts after the clearing, so a line logged by
        // the clearing cannot stand in for the one the case must write.
        PoolManager::DestroyAllPools();
        Frames(1);
        Debug::StartCapture();
        c.act();
        EXPECT_TRUE(Debug::WasLogged(c.line)) << "missing: " << c.line;
    }
}

TEST_F(PoolTest, SecondPoolForATemplateKeepsTheFirstRegistered) {
    ExpectLoggedError("Pool Manager already contains Pool for prefab");
    PoolManager::CreatePool(&dot, 1, false, 0);
    Pool* first = PoolManager::FindPool(&dot);
    PoolManager::CreatePool(&dot, 4, false, 0);
    EXPECT_EQ(PoolManager::FindPool(&dot), first);
    // The total stays at 1, so the second call neither replaced the pool nor topped it up to 4
    // copies.
    EXPECT_EQ(first->totalCount(), 1);
}

TEST_F(PoolTest, TimedReturnWaitsItsTimeAndSkipsACopyReturnedEarlier) {
    PoolManager::CreatePool(&dot, 2, false, 0);
    GameObject* late = PoolManager::Spawn(&dot, {}, 0.0f);
    GameObject* early = PoolManager::Spawn(&dot, {}, 0.0f);
    PoolManager::Despawn(late, 1.0f);
    PoolManager::Despawn(early, 1.0f);
    // The one-second wait must end after these 30 frames but within the 40 that follow. At 60
    // frames a second that is 0.5 s here and about 1.17 s at the end.
    Frames(30);
    EXPECT_TRUE(late->activeSelf());
    PoolManager::Despawn(early);
    // Starts after the early return by hand. The timer still pending for that copy must then pass
    // silently, unlike a plain second Despawn, which logs an error.
    Debug::StartCapture();
    Frames(40);
    EXPECT_FALSE(late->activeSelf());
    EXPECT_FALSE(early->activeSelf());
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(Debug::CapturedLines().empty()) << Debug::CapturedLines().front();
    Pool* pool = PoolManager::FindPool(&dot);
    // The copy returned by hand came back first, so Dot002 stands ahead of Dot001, and neither is
    // listed twice.
    EXPECT_EQ(Names(pool->inactive), (std::vector<std::string>{"Dot002", "Dot001"}));
}

TEST_F(PoolTest, TimedReturnOfACopyTrimmedMeanwhileDoesNothing) {
    PoolManager::CreatePool(&dot, 1, false, 0);
    GameObject* copy = PoolManager::Spawn(&dot, {}, 0.0f);
    PoolManager::Despawn(copy, 0.5f);
    // The copy is returned and then destroyed while its timed return is still pending. When the
    // half second is over, the timer must not touch the destroyed object, log a line or put it
    // back on the ready list.
    PoolManager::Despawn(copy);
    PoolManager::DestroyAllInactive(false);
    Debug::StartCapture();
    Frames(60);
    EXPECT_TRUE(Debug::CapturedLines().empty());
    EXPECT_TRUE(PoolManager::FindPool(&dot)->inactive.empty());
}

TEST_F(PoolTest, TrimmingKeepsCopiesInUse) {
    PoolManager::CreatePool(&dot, 5, false, 0);
    Pool* pool = PoolManager::FindPool(&dot);
    std::vector<GameObject*> out;
    // Nine spawns from a pool of five force four extra copies. Eight come back, so the ready list
    // is longer than the preload count while the ninth copy stays in use.
    for (int i = 0; i < 9; ++i) out.push_back(PoolManager::Spawn(&dot, {}, 0.0f));
    for (int i = 0; i < 8; ++i) PoolManager::Despawn(out[static_cast<size_t>(i)]);
    GameObject* kept = out.back();
    ASSERT_EQ(pool->inactive.size(), 8u);

    const std::vector<std::string> ready = Names(pool->inactive);
    // With true the trim stops at the preload count: of 8 ready copies the first 5 stay, in order,
    // and the last 3 go. With false, as in the call below, no ready copy is kept.
    pool->DestroyUnused(true);
    EXPECT_EQ(Names(pool->inactive), std::vector<std::string>(ready.begin(), ready.begin() + 5));

    PoolManager::DestroyAllInactive(false);
    EXPECT_TRUE(pool->inactive.empty());
    // The child count is read a frame later, when the destroyed copies must have left the pool's
    // transform and the copy in use is its one child.
    Frames(1);
    ASSERT_EQ(pool->active.size(), 1u);
    EXPECT_EQ(pool->active.front(), kept);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(ActiveScene()->Find("Pool Dot")->transform()->childCount(), 1);
}

TEST_F(PoolTest, DestroyCountRemovesTheLastReadyCopies) {
    PoolManager::CreatePool(&dot, 4, false, 0);
    Pool* pool = PoolManager::FindPool(&dot);
    // Copies are taken from the back: of Dot001 to Dot004 the last three go, leaving the one that
    // would be handed out next.
    pool->DestroyCount(3);
    EXPECT_EQ(Names(pool->inactive), (std::vector<std::string>{"Dot001"}));
}

TEST_F(PoolTest, DeactivatePoolReturnsEveryCopyInUseNewestFirst) {
    PoolManager::CreatePool(&dot, 0, false, 0);
    GameObject* a = PoolManager::Spawn(&dot, {}, 0.0f);
    GameObject* b = PoolManager::Spawn(&dot, {}, 0.0f);
    // Nothing was made ahead, so both copies were made on demand. Working from the newest, the
    // pool returns b before a, and b will be the next one handed out.
    PoolManager::DeactivatePool(&dot);
    Pool* pool = PoolManager::FindPool(&dot);
    EXPECT_TRUE(pool->active.empty());
    EXPECT_EQ(pool->inactive, (std::vector<GameObject*>{b, a}));
}

TEST_F(PoolTest, ReturningACopyTakesItBackUnderThePool) {
    PoolManager::CreatePool(&dot, 1, false, 0);
    GameObject* holder = CreateObject("Holder");
    GameObject* copy = PoolManager::Spawn(&dot, {}, 0.0f);
    // A user of a copy may hang it under another object. The return must undo that, or a ready
    // copy would stay tied to a holder that has nothing to do with the pool.
    copy->transform()->SetParent(holder->transform());
    PoolManager::Despawn(copy);
    EXPECT_EQ(copy->transform()->parent(), PoolManager::FindPool(&dot)->transform());
}

TEST_F(PoolTest, PoolsLeaveTheRegistryWithTheirScene) {
    const Template* d = &dot;
    // The pool is made while its scene is being built, so it belongs to that scene. The registry
    // is static and outlasts scenes, so the entry has to be removed when the scene goes, or
    // FindPool would return a dangling pointer.
    SceneManager::Register("PoolSceneA", [d](Scene& scene) {
        scene.CreateObject("Pools")->AddComponent<PoolManager>();
        PoolManager::CreatePool(d, 3, false, 0);
    });
    SceneManager::Register("PoolSceneB", [](Scene& scene) { scene.CreateObject("Nothing"); });
    SceneManager::LoadScene("PoolSceneA");
    Frames(2);
    ASSERT_NE(PoolManager::FindPool(&dot), nullptr);
    EXPECT_EQ(PoolManager::FindPool(&dot)->inactive.size(), 3u);
    SceneManager::LoadScene("PoolSceneB");
    Frames(2);
    EXPECT_EQ(PoolManager::FindPool(&dot), nullptr);
    // The trim before a scene load must not touch pools that are gone.
    PoolManager::DestroyAllInactive(false);
    // With the old pool gone, Spawn makes a new one for the template, and its serials begin again
    // at 001 instead of following the three from the first scene.
    GameObject* copy = PoolManager::Spawn(&dot, {}, 0.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Dot001");
}

TEST_F(PlayBoardTest, PlayPoolsAreReadyWhenTheSceneStarts) {
    const CtrPool* pools = CtrPool::instance();
    struct Case {
        const Template* prefab;
        int preLoad;
        bool limit;
        int maxCount;
    };
    // Each row gives the template, the copies made ahead, whether the pool is limited, and its
    // maximum. Only pRoket is limited, to a single copy; the maximum of 0 goes with pools that
    // have no limit.
    const Case cases[] = {
        {pools->pBlockGroups, 10, false, 0}, {pools->pComboEffect, 10, false, 0}, {pools->pBlockDefault, 20, false, 0},
        {pools->pBlockAddBall, 8, false, 0}, {pools->pFxBlockHit, 10, false, 0},  {pools->pFxBlockBoom, 5, false, 0},
        {pools->pFxBallGet, 3, false, 0},    {pools->pRoket, 1, true, 1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.prefab, nullptr);
        SCOPED_TRACE(c.prefab->name());
        const Pool* pool = PoolManager::FindPool(c.prefab);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->gameObject()->name, "Pool " + c.prefab->name());
        EXPECT_EQ(pool->preLoad, c.preLoad);
        EXPECT_EQ(pool->limit, c.limit);
        EXPECT_EQ(pool->maxCount, c.maxCount);
        // The first row took some copies; every copy still carries its own serial.
        ASSERT_EQ(pool->totalCount(), c.preLoad);
        // Copies in use and ready copies are joined, because how many the first row took does not
        // matter here.
        std::vector<std::string> names = Names(pool->active);
        const std::vector<std::string> ready = Names(pool->inactive);
        names.insert(names.end(), ready.begin(), ready.end());
        // Zero padding makes alphabetical order the same as numeric order for these counts, so
        // after sorting, index 0 must end in 001, index 1 in 002, and so on. A repeated or skipped
        // serial shifts the names and fails.
        std::sort(names.begin(), names.end());
        for (int i = 0; i < c.preLoad; ++i) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "%03d", i + 1);
            EXPECT_EQ(names[static_cast<size_t>(i)], c.prefab->name() + serial);
        }
    }
}
