/*
 * Checks the life of objects and components in a scene: the order of their hooks, deferred
 * destruction, creation in the middle of a frame, templates, and lookup by path or type. Probe
 * writes its hooks as lines into log, while the small components below act or look at a chosen
 * phase. A test makes a change, runs Frames() and compares lines or state. Activation acts at
 * once, whereas Start, the updates and the freeing of objects happen within a frame, so it matters
 * on which side of Frames() a check stands.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "support/ExpectedErrors.h"

using Lines = std::vector<std::string>;

namespace {

// Carries a value a builder sets after AddComponent; Awake writes down what it saw.
class Configured : public Component {
public:
    explicit Configured(Lines* log) : log_(log) {}
    int value = 0;
    void Awake() override { log_->push_back("Awake saw " + std::to_string(value)); }

private:
    Lines* log_;
};

// Counts frames in a routine for as long as it runs.
class Ticker : public Component {
public:
    int ticks = 0;
    RoutineHandle handle;
    // Makes the first tick at once. The handle is kept so that a test can ask whether the routine
    // still runs; a refused start leaves it invalid.
    void Begin() { handle = StartCoroutine(Tick()); }

private:
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

// Runs a callback in its Update, once.
class OnUpdate : public Component {
public:
    explicit OnUpdate(std::function<void()> action) : action_(std::move(action)) {}
    void Update() override {
        // exchange empties action_ before the call, so later Updates do nothing, and the callable
        // stays alive in the temporary until it returns.
        if (action_) std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_;
};

// Reads another object in LateUpdate (after it was asked to go this frame).
class Reader : public Component {
public:
    GameObject* target = nullptr;
    std::string seen;
    void LateUpdate() override {
        // Copies the name, so what was read can still be checked after the target has been freed.
        if (target) seen = target->name;
    }
};

}  // namespace

using SceneLifecycle = EngineTest;

// Start comes once, in the first frame and not along with Awake. Switching off and on calls
// OnDisable and OnEnable on the spot, with no frame in between; the second OnDisable belongs to
// the destruction.
TEST_F(SceneLifecycle, HooksRunInOrderOverAnObjectsLife) {
    GameObject* object = CreateObject("Thing");
    object->AddComponent<Probe>(&log, "p");
    EXPECT_EQ(log, (Lines{"p:Awake", "p:OnEnable"})) << "a component added to a live object wakes at once";

    Frames(2);
    object->SetActive(false);
    object->SetActive(true);
    Destroy(object);
    Frames(1);

    // Asked to go before the last frame: it skips that frame's phases and goes at its end.
    const Lines expected{"p:Awake",      "p:OnEnable",    "p:Start",    "p:FixedUpdate", "p:Update",
                         "p:LateUpdate", "p:FixedUpdate", "p:Update",   "p:LateUpdate",  "p:OnDisable",
                         "p:OnEnable",   "p:OnDisable",   "p:OnDestroy"};
    EXPECT_EQ(Folded(log), expected);
}

TEST_F(SceneLifecycle, ObjectCreatedInactiveWakesAtItsFirstActivation) {
    GameObject* parent = CreateObject("Parent");
    parent->SetActive(false);
    GameObject* child = CreateObject("Child", parent->transform());
    child->AddComponent<Probe>(&log, "c");
    Frames(2);
    EXPECT_TRUE(log.empty());

    // Waking happens inside SetActive, before a frame runs, while Start is left to the next frame.
    // Switching again further down repeats neither.
    parent->SetActive(true);
    EXPECT_EQ(log, (Lines{"c:Awake", "c:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Folded(log), (Lines{"c:Awake", "c:OnEnable", "c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate"}));

    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Start"), 1);
}

TEST_F(SceneLifecycle, BuildersSetFieldsBeforeAwake) {
    const Template configured("Configured", [this](GameObject& root) {
        // Inside a builder AddComponent does not wake the component, so the assignment lands
        // first; waking on the spot would log "Awake saw 0". The tree wakes once the builder is
        // done, parent before child.
        root.AddComponent<Configured>(&log)->value = 5;
        GameObject* child = root.scene()->CreateObject("Child", root.transform());
        child->AddComponent<Configured>(&log)->value = 9;
    });
    GameObject* copy = Instantiate(configured);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Configured");
    EXPECT_EQ(log, (Lines{"Awake saw 5", "Awake saw 9"}));
}

TEST_F(SceneLifecycle, AwakeOfATreeRunsBeforeAnyOnEnable) {
    const Template pair("Pair", [this](GameObject& root) {
        root.AddComponent<Probe>(&log, "a");
        root.scene()->CreateObject("B", root.transform())->AddComponent<Probe>(&log, "b");
    });
    Instantiate(pair);
    // Waking goes over the tree twice, so b is already past its Awake when a gets OnEnable.
    EXPECT_EQ(log, (Lines{"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"}));
}

TEST_F(SceneLifecycle, DisabledComponentSkipsUpdatesButKeepsItsRoutines) {
    GameObject* object = CreateObject("Thing");
    auto* probe = object->AddComponent<Probe>(&log, "p");
    auto* ticker = object->AddComponent<Ticker>();
    ticker->Begin();
    Frames(1);
    log.clear();

    probe->enabled(false);
    // A routine depends on its object being active, not on its component being enabled, so the
    // ticks go on while the probe gets no more updates.
    ticker->enabled(false);
    const int ticksBefore = ticker->ticks;
    Frames(3);
    EXPECT_EQ(log, (Lines{"p:OnDisable"}));
    EXPECT_GT(ticker->ticks, ticksBefore);
    EXPECT_TRUE(Routines::IsRunning(ticker->handle));

    probe->enabled(true);
    EXPECT_EQ(log.back(), "p:OnEnable");
}

TEST_F(SceneLifecycle, DeactivatingAnAncestorStopsRoutines) {
    GameObject* parent = CreateObject("Parent");
    auto* ticker = CreateObject("Child", parent->transform())->AddComponent<Ticker>();
    ticker->Begin();
    Frames(2);
    ASSERT_TRUE(Routines::IsRunning(ticker->handle));

    // Hiding the parent ends the child's routine inside this very call; no frame has to run first.
    parent->SetActive(false);
    EXPECT_FALSE(Routines::IsRunning(ticker->handle));
    const int ticks = ticker->ticks;
    parent->SetActive(true);
    Frames(3);
    EXPECT_EQ(ticker->ticks, ticks) << "a stopped routine does not come back on reactivation";
}

// The active state an object reads (and the phases go by) follows every change above it:
// flags of ancestors several levels up, moves under another parent and back to the root.
TEST_F(SceneLifecycle, ActiveInHierarchyFollowsAncestorsAndMoves) {
    GameObject* top = CreateObject("Top");
    GameObject* middle = CreateObject("Middle", top->transform());
    GameObject* child = CreateObject("Child", middle->transform());
    GameObject* hidden = CreateObject("Hidden");
    hidden->SetActive(false);
    child->AddComponent<Probe>(&log, "c");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool active;
    };
    // The steps build on one another, so their order matters: showing top gives false only because
    // middle was hidden one step earlier, and showing middle then gives true.
    const Step steps[] = {
        {"as built", [] {}, true},
        {"top hidden", [&] { top->SetActive(false); }, false},
        {"middle hidden too", [&] { middle->SetActive(false); }, false},
        {"top shown, middle still hidden", [&] { top->SetActive(true); }, false},
        {"middle shown", [&] { middle->SetActive(true); }, true},
        {"moved under a hidden object", [&] { child->transform()->SetParent(hidden->transform(), true); }, false},
        {"that object shown", [&] { hidden->SetActive(true); }, true},
        {"that object hidden again", [&] { hidden->SetActive(false); }, false},
        {"moved to the root", [&] { child->transform()->SetParent(nullptr, true); }, true},
        {"itself hidden", [&] { child->SetActive(false); }, false},
    };
    for (const Step& step : steps) {
        // Read before the change too, so a value kept from before it would show.
        static_cast<void>(child->activeInHierarchy());
        step.change();
        EXPECT_EQ(child->activeInHierarchy(), step.active) << step.what;
        log.clear();
        Frames(1);
        // The Update count shows that the phases went by the same state as the value read above.
        EXPECT_EQ(std::count(log.begin(), log.end(), "c:Update"), step.active ? 1 : 0) << step.what;
    }
}

TEST_F(SceneLifecycle, RoutinesCannotStartOnInactiveObjects) {
    ExpectLoggedError("StartCoroutine refused");
    GameObject* object = CreateObject("Hidden");
    auto* ticker = object->AddComponent<Ticker>();
    object->SetActive(false);
    Debug::StartCapture();
    // The refusal reaches the caller as an invalid handle and the log as an error naming the
    // object.
    ticker->Begin();
    EXPECT_FALSE(ticker->handle.valid());
    EXPECT_TRUE(Debug::WasLogged("StartCoroutine refused: object 'Hidden' is inactive"));
}

using SceneDestruction = EngineTest;

TEST_F(SceneDestruction, DestroyedTreeStaysReadableUntilTheFrameEnds) {
    Scene* scene = ActiveScene();
    GameObject* parent = CreateObject("Parent");
    GameObject* child = CreateObject("Child", parent->transform());
    child->AddComponent<Probe>(&log, "c");
    auto* reader = CreateObject("Reader")->AddComponent<Reader>();
    reader->target = child;
    // Destroy comes in Update, with the frame half done. Parent and child are marked at once, yet
    // both can be found and read until the frame ends, which Reader tries in LateUpdate. Capturing
    // locals by reference works because the callback runs within Frames(1) below.
    CreateObject("Killer")->AddComponent<OnUpdate>([&] {
        Destroy(parent);
        EXPECT_TRUE(parent->destroyed());
        EXPECT_TRUE(child->destroyed());
        EXPECT_EQ(FindObject("Parent/Child"), child);
    });
    const size_t before = scene->objectCount();

    Frames(1);
    EXPECT_EQ(reader->seen, "Child") << "still readable in LateUpdate of the same frame";
    // child has been freed by now, so the pointer is cleared before another LateUpdate could
    // follow it.
    reader->target = nullptr;
    // Parent and child are gone; Reader and Killer remain.
    EXPECT_EQ(scene->objectCount(), before - 2);
    EXPECT_EQ(FindObject("Parent"), nullptr);
    EXPECT_EQ(Folded(log).back(), "c:OnDestroy");
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:LateUpdate"), 0) << "a destroyed object skips later phases";
}

TEST_F(SceneDestruction, DestroyingChildAndParentTogetherFreesEachOnce) {
    GameObject* parent = CreateObject("Parent");
    GameObject* child = CreateObject("Child", parent->transform());
    child->AddComponent<Probe>(&log, "c");
    // The child is due twice, by its own request and through its parent, and the parent is asked
    // for twice; still each may go just once.
    Destroy(child);
    Destroy(parent);
    Destroy(parent);
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(ActiveScene()->objectCount(), 0u);
}

TEST_F(SceneDestruction, DelayedDestroyWaitsForGameTime) {
    GameObject* object = CreateObject("Later");
    Destroy(object, 0.25f);
    // 2 * 0.1 = 0.2 s falls short of 0.25. The five paused frames add nothing, so the last 0.1 s
    // makes 0.3 and the object goes.
    Frames(2, 0.1f);
    EXPECT_EQ(FindObject("Later"), object);

    Time::timeScale(0.0f);
    Frames(5, 0.1f);
    EXPECT_EQ(FindObject("Later"), object) << "a paused game does not run delayed destroys";

    Time::timeScale(1.0f);
    Frames(1, 0.1f);
    EXPECT_EQ(FindObject("Later"), nullptr);
}

TEST_F(SceneDestruction, DelayedDestroyOfAnObjectAlreadyGoneIsDropped) {
    GameObject* object = CreateObject("Twice");
    Destroy(object, 0.2f);
    Destroy(object);
    Frames(1);
    // Created once Twice is gone, so a stale entry that hit whatever now occupies the old memory
    // could take Fresh away and fail the check below.
    CreateObject("Fresh");
    Frames(20);  // the stale delayed entry must not touch freed memory (sanitizer builds)
    EXPECT_NE(FindObject("Fresh"), nullptr);
}

TEST_F(SceneDestruction, OnDestroyMayDestroyMoreObjects) {
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override { Destroy(next); }
    };
    GameObject* a = CreateObject("A");
    GameObject* b = CreateObject("B");
    b->AddComponent<Probe>(&log, "b");
    a->AddComponent<Chain>()->next = b;
    Destroy(a);
    // One frame has to clear both: b is only asked for during a's OnDestroy, while the frame is
    // already ending, and must not be left for the next.
    Frames(1);
    EXPECT_EQ(ActiveScene()->objectCount(), 0u);
    EXPECT_EQ(log.back(), "b:OnDestroy");
}

TEST_F(SceneDestruction, DestroyKillsTweensOfTheTransform) {
    GameObject* object = CreateObject("Moving");
    Tween move = TweenMoveX(object->transform(), 10.0f, 1.0f);
    Frames(1);
    // Shows the tween running first, so the false below is due to the destruction and not to a
    // tween that never began.
    ASSERT_TRUE(move.IsActive());
    Destroy(object);
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    Frames(3);  // a live tween would now write into freed memory
}

using SceneSpawning = EngineTest;

TEST_F(SceneSpawning, ObjectsCreatedDuringUpdateStartBeforeTheirFirstUpdate) {
    // Enough objects to grow the scene's storage while Update walks it.
    constexpr int kSpawned = 300;
    CreateObject("Spawner")->AddComponent<OnUpdate>([this] {
        for (int i = 0; i < kSpawned; ++i) CreateObject("Spawned")->AddComponent<Probe>(&log, std::to_string(i));
    });
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "0:Update"), 0) << "created after its turn: runs next frame";
    log.clear();
    Frames(1);
    // Looks at the first and last spawned, 0 and 299. As the log was cleared, Start must fall in
    // this second frame, ahead of Update.
    for (int i : {0, kSpawned - 1}) {
        const std::string id = std::to_string(i);
        const auto start = std::find(log.begin(), log.end(), id + ":Start");
        const auto update = std::find(log.begin(), log.end(), id + ":Update");
        ASSERT_NE(start, log.end());
        ASSERT_NE(update, log.end());
        EXPECT_LT(start, update);
    }
}

TEST_F(SceneSpawning, InstantiatePlacesTheCopyInWorldSpaceUnderItsParent) {
    const Template dot("Dot", [](GameObject& root) { root.transform()->localPosition({5, 5, 0}); });
    GameObject* holder = CreateObject("Holder");
    holder->transform()->localPosition({1, 2, 0});
    // With the holder moved, turned and doubled in size, a placement taken as local would show:
    // (3, 4) would be scaled to (6, 8), then turned and shifted, and an angle of 30 would come out
    // as 120.
    holder->transform()->localAngle(90.0f);
    holder->transform()->localScale({2, 2, 1});

    GameObject* placed = Instantiate(dot, Vector3{3, 4, 0}, 30.0f, holder->transform());
    EXPECT_NEAR(placed->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(placed->transform()->position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(placed->transform()->angle(), 30.0f, 1e-4f);
    EXPECT_EQ(placed->transform()->parent(), holder->transform());

    GameObject* kept = Instantiate(dot, holder->transform());
    EXPECT_EQ(kept->transform()->localPosition(), (Vector3{5, 5, 0})) << "no placement: the template's own";
}

TEST_F(SceneSpawning, EmptyTemplateIsRefused) {
    ExpectLoggedError("Instantiate refused");
    Debug::StartCapture();
    EXPECT_EQ(Instantiate(Template{}), nullptr);
    EXPECT_FALSE(Debug::CapturedLines().empty());
}

using SceneTemplates = EngineTest;

TEST_F(SceneTemplates, PrototypeIsBuiltOnceOutsidePlayAndNeverRuns) {
    int builds = 0;
    const Template ball("Ball", [&](GameObject& root) {
        ++builds;
        root.AddComponent<Probe>(&log, "proto");
        root.tag = "Ball";
    });
    GameObject* proto = ball.Prototype();
    ASSERT_NE(proto, nullptr);
    // The second call returns the object kept from the first and does not run the builder again.
    EXPECT_EQ(ball.Prototype(), proto);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(proto->tag, "Ball");
    // The prototype is inactive and sits in a scene that is neither the active nor the persistent
    // one, so FindObject passes it by, yet its components can be read.
    EXPECT_FALSE(proto->activeSelf());
    EXPECT_NE(proto->scene(), ActiveScene());
    EXPECT_NE(proto->scene(), PersistentScene());
    EXPECT_EQ(FindObject("Ball"), nullptr);
    EXPECT_NE(proto->GetComponent<Probe>(), nullptr);

    proto->SetActive(true);  // even shown by mistake, a prototype stays asleep
    Frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneTemplates, PrototypeIsRebuiltAfterAnEngineRestart) {
    int builds = 0;
    const Template ball("Ball", [&](GameObject& root) {
        ++builds;
        root.name = "Ball" + std::to_string(builds);
    });
    EXPECT_EQ(ball.Prototype()->name, "Ball1");
    // The template outlives the engine here. The build number in the name shows that it built a
    // new object after the restart and did not hand out the earlier one.
    TearDown();
    SetUp();
    EXPECT_EQ(ball.Prototype()->name, "Ball2");
}

using SceneFind = EngineTest;

TEST_F(SceneFind, PathsResolveThroughInactiveAndSameNamedObjects) {
    GameObject* canvas = CreateObject("Canvas");
    CreateObject("Panel", canvas->transform());  // same name, no Score below: must not end the search
    GameObject* panel = CreateObject("Panel", canvas->transform());
    GameObject* score = CreateObject("Score", panel->transform());
    panel->SetActive(false);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Each part of a path goes down exactly one level from the roots: "Canvas/Score" skips Panel
    // and fails, and "Panel" fails because it is no root. A leading slash changes nothing. Score
    // is found although the first Panel is a dead end and the second one is inactive.
    const Case cases[] = {
        {"Canvas", canvas},
        {"Canvas/Panel/Score", score},
        {"/Canvas/Panel/Score", score},
        {"Canvas/Score", nullptr},
        {"Panel", nullptr},
        {"", nullptr},
        {"Canvas/Panel/Score/Deeper", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindObject(c.path), c.expected) << c.path;
    // Here the search begins below canvas, so the path leaves out its name.
    EXPECT_EQ(canvas->transform()->Find("Panel/Score"), score->transform());
}

TEST_F(SceneFind, ShortcutsSearchTheActiveSceneThenThePersistentOne) {
    GameObject* kept = CreateObject("Kept");
    kept->AddComponent<Ticker>();
    DontDestroyOnLoad(kept);
    EXPECT_EQ(kept->scene(), PersistentScene());
    EXPECT_EQ(FindObject("Kept"), kept);
    EXPECT_EQ(FindObjectOfType<Ticker>(), kept->GetComponent<Ticker>());

    // Has the same name and component type as the persistent object, so the order of the search
    // decides and the active scene wins.
    GameObject* local = CreateObject("Kept");
    auto* localTicker = local->AddComponent<Ticker>();
    EXPECT_EQ(FindObject("Kept"), local);
    EXPECT_EQ(FindObjectOfType<Ticker>(), localTicker);

    // Once hidden, local is skipped by the plain type search, which falls through to the
    // persistent scene; passing true lets it win again.
    local->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Ticker>(), kept->GetComponent<Ticker>()) << "inactive ones only on request";
    EXPECT_EQ(FindObjectOfType<Ticker>(true), localTicker);
}
