/*
 * Checks how one scene replaces another at the end of a frame, what survives the change and what
 * an engine restart clears. Scenes are registered as builder functions under a name, and a load
 * looks up the builder by that name. Builders and probes write into the same log, so its lines
 * show the order of building, teardown and waking. Loads take effect while Frames() runs, which is
 * why the tests look at the state on both sides of it.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "support/ExpectedErrors.h"

using Lines = std::vector<std::string>;

namespace {

// Counts its Updates and the frames of a routine it starts on Start.
class Counter : public Component {
public:
    int updates = 0;
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    void Update() override { ++updates; }

private:
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

// Keeps its object across loads as soon as it wakes, as a singleton does.
class KeepSelf : public Component {
public:
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

}  // namespace

class SceneLoading : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"One", "Two"}) {
            // Copying name as a pointer is enough because it points at a string literal, still
            // there when a later load runs the builder.
            SceneManager::Register(name, [this, name](Scene& scene) {
                log.push_back(std::string("build ") + name);
                GameObject* root = scene.CreateObject(std::string("Root") + name);
                root->AddComponent<Probe>(&log, name);
                // Shortcuts inside a builder land in the scene being built.
                CreateObject(std::string("Extra") + name);
            });
        }
        SceneManager::LoadScene("One");
        // The load is carried out at the end of this frame, so One is now awake but has not run
        // Start. With the log cleared, each test begins from that point.
        Frames(1);
        log.clear();
    }
};

TEST_F(SceneLoading, LoadSceneSwapsAtTheEndOfTheFrame) {
    GameObject* oldRoot = FindObject("RootOne");
    ASSERT_NE(oldRoot, nullptr);
    EXPECT_NE(FindObject("ExtraOne"), nullptr);
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    EXPECT_EQ(FindObject("RootOne"), oldRoot);

    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_EQ(FindObject("RootOne"), nullptr);
    ASSERT_NE(FindObject("RootTwo"), nullptr);
    EXPECT_EQ(FindObject("ExtraTwo")->scene(), ActiveScene());
    // The last frame of One runs in full (it woke at the end of the previous one), then One
    // goes, then Two wakes.
    EXPECT_EQ(Folded(log), (Lines{"One:Start", "One:FixedUpdate", "One:Update", "One:LateUpdate", "build Two",
                                  "One:OnDisable", "One:OnDestroy", "Two:Awake", "Two:OnEnable"}));
    Frames(1);
    EXPECT_EQ(log.back(), "Two:LateUpdate");
}

TEST_F(SceneLoading, UnknownSceneIsLoggedAndChangesNothing) {
    ExpectLoggedError("Scene not found");
    Debug::StartCapture();
    SceneManager::LoadScene("Nope");
    // An operation comes back even for an unknown name and ends up done, so a caller polling
    // isDone is not left waiting.
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    Frames(2);
    EXPECT_TRUE(Debug::WasLogged("Scene not found: Nope"));
    EXPECT_TRUE(Debug::WasLogged("Scene not found: Nowhere"));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    EXPECT_NE(FindObject("RootOne"), nullptr);
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    auto op = SceneManager::LoadSceneAsync("Two");
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    // Equal neighbours count as sorted, so progress may rest at 0.9 but not fall back. The first
    // reading lies strictly between 0 and 0.9, which rules out reaching the hold in one frame.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone());

    // Built while held: its objects exist but nothing in it has woken, and One still plays.
    EXPECT_NE(std::find(log.begin(), log.end(), "build Two"), log.end());
    // rfind from position 0 tests for a prefix, so the probe's lines count and the line "build
    // Two" does not.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Two:", 0) == 0; }), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    EXPECT_EQ(FindObject("RootTwo"), nullptr);
    EXPECT_EQ(log.back(), "One:LateUpdate");

    // Letting go swaps the scene within the next frame: Two wakes, is not built a second time, and
    // has its Start still to come.
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_EQ(FindObject("ExtraTwo")->scene(), ActiveScene());
    EXPECT_EQ(std::count(log.begin(), log.end(), "build Two"), 1);
    EXPECT_EQ(log.back(), "Two:OnEnable");
}

TEST_F(SceneLoading, PersistentObjectsSurviveLoadsAndKeepRunning) {
    GameObject* keeper = CreateObject("Keeper");
    GameObject* inner = CreateObject("Inner", keeper->transform());
    auto* counter = inner->AddComponent<Counter>();
    DontDestroyOnLoad(inner);  // a child: its root goes along
    EXPECT_EQ(keeper->scene(), PersistentScene());
    EXPECT_EQ(inner->scene(), PersistentScene());
    EXPECT_EQ(ActiveScene()->Find("Keeper"), nullptr);

    Frames(2);
    const int updates = counter->updates;
    const int ticks = counter->ticks;
    // Each load runs two frames, one that ends in the swap and one in the new scene, so three
    // loads add 3 * 2 = 6 updates and 6 ticks. A frame missed during a swap would leave the counts
    // short.
    for (const char* next : {"Two", "One", "Two"}) {
        SceneManager::LoadScene(next);
        Frames(2);
        EXPECT_EQ(SceneManager::ActiveSceneName(), next);
    }
    EXPECT_EQ(FindObject("Keeper/Inner"), inner);
    EXPECT_EQ(counter->updates, updates + 6);
    EXPECT_EQ(counter->ticks, ticks + 6);
}

TEST_F(SceneLoading, ParentingIntoThePersistentSceneMovesTheObject) {
    GameObject* keeper = CreateObject("Keeper");
    DontDestroyOnLoad(keeper);
    GameObject* added = CreateObject("Added");
    // An object belongs to the scene of its parent, whether it is moved there or, as below,
    // created there; neither needs a DontDestroyOnLoad of its own.
    added->transform()->SetParent(keeper->transform());
    EXPECT_EQ(added->scene(), PersistentScene());
    GameObject* direct = CreateObject("Direct", keeper->transform());
    EXPECT_EQ(direct->scene(), PersistentScene());

    SceneManager::LoadScene("Two");
    Frames(1);
    EXPECT_EQ(FindObject("Keeper/Added"), added);
    EXPECT_EQ(FindObject("Keeper/Direct"), direct);
}

TEST_F(SceneLoading, ObjectsLeavingTheSceneWhileItWakesDoNotStopOthersWaking) {
    SceneManager::Register("Managers", [this](Scene& scene) {
        for (const char* name : {"First", "Second", "Third"}) {
            GameObject* root = scene.CreateObject(name);
            // Moves the root out of the scene during Awake, while the scene is still waking its
            // objects. Three roots in a row would expose a walk by index over a shrinking list:
            // Second would slide into First's place and be passed over.
            root->AddComponent<KeepSelf>();
            root->AddComponent<Probe>(&log, name);
        }
    });
    SceneManager::LoadScene("Managers");
    Frames(1);
    for (const char* name : {"First", "Second", "Third"}) {
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(name) + ":Awake"), log.end()) << name;
        ASSERT_NE(FindObject(name), nullptr) << name;
        EXPECT_EQ(FindObject(name)->scene(), PersistentScene()) << name;
    }
}

using EngineRestart = EngineTest;

TEST_F(EngineRestart, InitAfterShutdownStartsClean) {
    SceneManager::Register("Solo", [](Scene& scene) { scene.CreateObject("Thing"); });
    SceneManager::LoadScene("Solo");
    DontDestroyOnLoad(CreateObject("Kept"));
    Time::timeScale(0.5f);
    Frames(3);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Solo");

    for (int restart = 0; restart < 3; ++restart) {
        // TearDown comes first because gtest has already called SetUp, and ending on SetUp leaves
        // a running engine for gtest's final TearDown. The second and third rounds restart an
        // engine that has loaded nothing since.
        TearDown();
        SetUp();
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(PersistentScene()->name(), "DontDestroyOnLoad");
        EXPECT_EQ(PersistentScene()->objectCount(), 0u);
        EXPECT_EQ(ActiveScene()->objectCount(), 0u);
        EXPECT_NE(SceneManager::ActiveSceneName(), "Solo");
        EXPECT_EQ(Routines::Count(), 0);
        EXPECT_TRUE(SceneManager::Exists("Solo")) << "registrations outlive a restart";
    }
}
