/*
 * Drives coroutines through hand-made frames and checks the frame numbers at which they resume.
 * Frame() begins a new frame in Time and then runs the routine pass, so the tests step the clock
 * themselves and even real-time waits need no real waiting. Routines write through pointers into
 * locals of the test or into marks, and the assertions read those once the frames have run.
 * Routines and Time keep state that outlives a test, so the fixture clears both before and after
 * each one.
 */
#include "platform/core/Routine.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Owner : public Component {};

// Sets a flag when the frame holding it is destroyed.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

struct Mark {
    std::string label;
    long frame;
    bool operator==(const Mark&) const = default;
};

// Lets a failed comparison print a mark in the form seconds@4; argument-dependent lookup finds it
// because it shares Mark's namespace.
std::ostream& operator<<(std::ostream& os, const Mark& m) { return os << m.label << '@' << m.frame; }

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Routines::StopAll();
        Time::Reset();
    }
    // Runs before owner and marks are destroyed, so a routine left over by a test ends while both
    // still exist.
    void TearDown() override {
        Routines::StopAll();
        Time::Reset();
    }

    // The clock has to move before the pass, so that a wait is judged by the time of this frame.
    static void Frame(float seconds = kFrame) {
        Time::BeginFrame(seconds);
        Routines::Update();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

public:
    // Notes a step of a routine with the frame it ran in.
    void Log(const std::string& label) { marks.push_back({label, Time::frameCount()}); }

    Owner owner;
    std::vector<Mark> marks;
};

// Leaves *endedAt alone until the wait is over, so a caller that presets it to -1 can tell a
// running wait from an ended one.
Routine WaitGame(float seconds, long* endedAt) {
    co_await WaitForSeconds(seconds);
    *endedAt = Time::frameCount();
}

Routine WaitReal(float seconds, long* endedAt) {
    co_await WaitForSecondsRealtime(seconds);
    *endedAt = Time::frameCount();
}

Routine WaitFrames(int frames, int* passed) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        ++*passed;
    }
}

// The table follows from frames / 60 >= seconds, with at least one frame: 0.02 needs 2 frames
// (0.033 s), 0.05 is met by 3, and 0.051 needs a fourth. Zero and negative lengths still wait for
// the next frame.
TEST_F(RoutineTest, WaitEndsOnFirstLaterFrameWithEnoughTimeOnEitherClock) {
    struct Case {
        float seconds;
        long framesAfterStart;
    };
    // Frames of 1/60 s: the wait ends on the first frame at which its time has passed.
    const Case cases[] = {
        {0.0f, 1}, {-1.0f, 1}, {kFrame, 1}, {0.02f, 2}, {0.05f, 3}, {0.051f, 4}, {0.5f, 30}, {1.0f, 60},
    };
    for (const Case& c : cases) {
        for (const bool real : {false, true}) {
            Time::Reset();
            Frames(5);  // start away from zero so a wait measured from the clock's origin shows
            const long startFrame = Time::frameCount();
            long endedAt = -1;
            const RoutineHandle h =
                Routines::Start(&owner, real ? WaitReal(c.seconds, &endedAt) : WaitGame(c.seconds, &endedAt));
            // The cap of 200 frames keeps a wait that never ends from hanging the test; endedAt
            // would still be -1 and the comparison would fail.
            for (int i = 0; i < 200 && Routines::IsRunning(h); ++i) Frame();
            EXPECT_EQ(endedAt - startFrame, c.framesAfterStart) << c.seconds << " s, real time " << real;
        }
    }
}

TEST_F(RoutineTest, AWaitBegunInUpdateDoesNotEndInThatFramesRoutinePass) {
    // As from a component's Update: the frame has begun and the routine pass is still to come.
    int passed = 0;
    long zero = -1;
    long tiny = -1;
    Frames(3);
    // Frame 4 is taken apart by hand: it begins, the three routines start, then its pass runs.
    // None may end in that pass, not even the zero-length waits. Frame() then makes frame 5, where
    // all three end.
    Time::BeginFrame(kFrame);
    Routines::Start(&owner, WaitFrames(1, &passed));
    Routines::Start(&owner, WaitGame(0.0f, &zero));
    Routines::Start(&owner, WaitReal(0.0f, &tiny));
    Routines::Update();
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(zero, -1);
    EXPECT_EQ(tiny, -1);
    Frame();
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(zero, 5);
    EXPECT_EQ(tiny, 5);
}

TEST_F(RoutineTest, TimeScaleStretchesGameWaitsOnly) {
    struct Case {
        float scale;
        long gameFrames;
        long realFrames;
    };
    // 0.1 s is 6 frames of 1/60 s. At scale 0.5 a frame adds half as much game time, hence 12; at
    // 2.0 twice as much, hence 3. Twenty frames cover the longest of these.
    const Case cases[] = {{1.0f, 6, 6}, {0.5f, 12, 6}, {2.0f, 3, 6}};
    for (const Case& c : cases) {
        Time::Reset();
        Time::timeScale(c.scale);
        long game = -1;
        long real = -1;
        Routines::Start(&owner, WaitGame(0.1f, &game));
        Routines::Start(&owner, WaitReal(0.1f, &real));
        Frames(20);
        EXPECT_EQ(game, c.gameFrames) << "scale " << c.scale;
        EXPECT_EQ(real, c.realFrames) << "scale " << c.scale;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsUntilTimeRunsAgain) {
    Time::timeScale(0.0f);
    long game = -1;
    long real = -1;
    const RoutineHandle g = Routines::Start(&owner, WaitGame(0.1f, &game));
    Routines::Start(&owner, WaitReal(0.1f, &real));
    Frames(30);
    EXPECT_EQ(real, 6);
    EXPECT_EQ(game, -1);
    EXPECT_TRUE(Routines::IsRunning(g));

    // The whole 0.1 s is still to come after the 30 frozen frames, so 6 more end the wait on frame
    // 36.
    Time::timeScale(1.0f);
    Frames(10);
    EXPECT_EQ(game, 36);  // the frozen half second did not count
}

TEST_F(RoutineTest, ConsecutiveWaitsEachStartWhenThePreviousEnds) {
    // The fixture comes in as a parameter because parameters are copied into the coroutine's
    // frame, while captures stay in the lambda object and last only as long as it does.
    auto body = [](RoutineTest* t) -> Routine {
        co_await NextFrame{};
        t->Log("frame");
        co_await WaitForSeconds(0.05f);
        t->Log("seconds");
        co_await NextFrame{};
        t->Log("frame");
    };
    Routines::Start(&owner, body(this));
    Frames(10);
    // The 0.05 s wait takes 3 frames counted from frame 1, where the wait before it ended, and the
    // last wait adds one more.
    EXPECT_EQ(marks, (std::vector<Mark>{{"frame", 1}, {"seconds", 4}, {"frame", 5}}));
}

TEST_F(RoutineTest, StartRunsUpToTheFirstWaitAndFreesARoutineThatEndsThere) {
    auto waits = [](RoutineTest* t) -> Routine {
        t->Log("before");
        co_await NextFrame{};
        t->Log("after");
    };
    auto noWait = [](RoutineTest* t) -> Routine {
        t->Log("done");
        co_return;
    };

    const RoutineHandle a = Routines::Start(&owner, waits(this));
    EXPECT_EQ(marks, (std::vector<Mark>{{"before", 0}}));
    EXPECT_TRUE(Routines::IsRunning(a));

    // A body that never suspends is over before Start returns, so its handle is already dead and
    // the count of 1 is the other routine.
    const RoutineHandle b = Routines::Start(&owner, noWait(this));
    EXPECT_FALSE(Routines::IsRunning(b));
    EXPECT_EQ(Routines::Count(), 1);

    Frame();
    EXPECT_EQ(marks.back(), (Mark{"after", 1}));
    EXPECT_FALSE(Routines::IsRunning(a));
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, AwaitedRoutinesRunInsideTheParentWhichResumesTheFrameTheyEnd) {
    struct Nest {
        static Routine Grandchild(RoutineTest* t) {
            co_await WaitForSeconds(0.05f);
            t->Log("grandchild end");
        }
        static Routine Instant(RoutineTest* t) {
            t->Log("instant");
            co_return;
        }
        static Routine Child(RoutineTest* t) {
            t->Log("child start");
            co_await NextFrame{};
            co_await Grandchild(t);
            co_await Instant(t);
            t->Log("child end");
        }
        static Routine Parent(RoutineTest* t) {
            t->Log("parent start");
            co_await Child(t);
            t->Log("parent end");
        }
    };
    // Parent and Child both run on frame 0, up to Child's NextFrame. Grandchild begins its 0.05 s
    // on frame 1 and ends on 4; Instant never suspends, so control climbs back through Child to
    // Parent within that same frame.
    const RoutineHandle h = Routines::Start(&owner, Nest::Parent(this));
    EXPECT_EQ(Routines::Count(), 1);  // one task however deep the nesting
    Frames(10);
    EXPECT_FALSE(Routines::IsRunning(h));
    EXPECT_EQ(marks, (std::vector<Mark>{{"parent start", 0},
                                        {"child start", 0},
                                        {"grandchild end", 4},
                                        {"instant", 4},
                                        {"child end", 4},
                                        {"parent end", 4}}));
}

TEST_F(RoutineTest, StoppingAParentDestroysTheChildItWaitsOn) {
    bool parentGone = false;
    bool childGone = false;
    bool parentResumed = false;
    auto child = [](bool* gone) -> Routine {
        // Lives in the coroutine frame, so destroying the suspended routine runs its destructor
        // although the body never reaches its end.
        FrameGuard guard{gone};
        co_await WaitForSeconds(10.0f);
    };
    auto parent = [&child](bool* gone, bool* childGoneFlag, bool* resumed) -> Routine {
        FrameGuard guard{gone};
        co_await child(childGoneFlag);
        *resumed = true;
    };
    const RoutineHandle h = Routines::Start(&owner, parent(&parentGone, &childGone, &parentResumed));
    Frames(3);
    Routines::Stop(h);
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(parentGone);
    EXPECT_FALSE(parentResumed);
    EXPECT_FALSE(Routines::IsRunning(h));
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, ARoutineStoppingItselfRunsOnlyToItsNextWait) {
    RoutineHandle self;
    bool gone = false;
    bool runningAfterStop = true;
    bool pastWait = false;
    auto body = [](RoutineHandle* me, bool* goneFlag, bool* running, bool* past) -> Routine {
        FrameGuard guard{goneFlag};
        // This wait lets Start return and fill in self; without it the body would read a handle
        // not yet assigned.
        co_await NextFrame{};
        Routines::Stop(*me);
        *running = Routines::IsRunning(*me);
        co_await NextFrame{};
        *past = true;
    };
    self = Routines::Start(&owner, body(&self, &gone, &runningAfterStop, &pastWait));
    Frame();
    EXPECT_FALSE(runningAfterStop);
    EXPECT_TRUE(gone);  // destroyed as soon as it suspended
    Frames(3);
    EXPECT_FALSE(pastWait);
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, ARoutineStoppingASiblingDueInTheSamePassKeepsItFromResuming) {
    RoutineHandle victim;
    bool victimGone = false;
    int victimSteps = 0;
    auto killer = [](RoutineHandle* target) -> Routine {
        co_await NextFrame{};
        Routines::Stop(*target);
    };
    auto sibling = [](bool* gone, int* steps) -> Routine {
        FrameGuard guard{gone};
        for (;;) {
            co_await NextFrame{};
            ++*steps;
        }
    };
    Routines::Start(&owner, killer(&victim));  // started first, so it resumes first
    victim = Routines::Start(&owner, sibling(&victimGone, &victimSteps));
    Frames(3);
    // Both were due on frame 1 and killer's Stop came first, so the sibling never gets past its
    // first wait.
    EXPECT_EQ(victimSteps, 0);
    EXPECT_TRUE(victimGone);
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, StopOwnerStopsOnlyThatOwnersRoutinesEvenFromInsideOne) {
    Owner other;
    int mine = 0;
    int theirs = 0;
    // Stops its own owner and so itself as well: it may finish the current step but must not
    // return from the next wait.
    auto stopper = [](Owner* o) -> Routine {
        co_await WaitForSeconds(0.05f);
        Routines::StopOwner(o);
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its owner was stopped";
    };
    Routines::Start(&owner, WaitFrames(100, &mine));
    Routines::Start(&owner, stopper(&owner));
    const RoutineHandle survivor = Routines::Start(&other, WaitFrames(10, &theirs));
    EXPECT_EQ(Routines::Count(), 3);

    Frames(5);
    EXPECT_EQ(mine, 3);  // stopped on frame 3, after its own step of that frame
    EXPECT_EQ(Routines::Count(), 1);
    EXPECT_TRUE(Routines::IsRunning(survivor));
    Frames(10);
    EXPECT_EQ(theirs, 10);
}

TEST_F(RoutineTest, StaleHandlesDoNotReachARoutineThatReusedTheirSlot) {
    int first = 0;
    int second = 0;
    const RoutineHandle old = Routines::Start(&owner, WaitFrames(100, &first));
    Routines::Stop(old);
    Routines::Stop(old);  // twice is harmless
    const RoutineHandle reused = Routines::Start(&owner, WaitFrames(100, &second));
    // The slot now holds another routine; second reaching 2 shows that neither this stop nor the
    // one with a default handle touched it.
    Routines::Stop(old);
    Routines::Stop(RoutineHandle{});
    Frames(2);
    EXPECT_FALSE(Routines::IsRunning(old));
    EXPECT_TRUE(Routines::IsRunning(reused));
    EXPECT_EQ(second, 2);
}

TEST_F(RoutineTest, ARoutineStartedDuringUpdateWaitsForALaterFrame) {
    auto inner = [](RoutineTest* t) -> Routine {
        t->Log("inner start");
        co_await NextFrame{};
        t->Log("inner resumed");
    };
    auto outer = [&inner](RoutineTest* t, Owner* o) -> Routine {
        co_await NextFrame{};
        // Runs inner at once up to its wait, so its mark precedes the one below. The pass in
        // progress then leaves it alone until frame 2.
        Routines::Start(o, inner(t));
        t->Log("outer after start");
    };
    Routines::Start(&owner, outer(this, &owner));
    Frames(3);
    EXPECT_EQ(marks, (std::vector<Mark>{{"inner start", 1}, {"outer after start", 1}, {"inner resumed", 2}}));
}

TEST_F(RoutineTest, SteadyPlayReusesFrameBlocks) {
    struct Work {
        static Routine Child(int frames) {
            int ignored = 0;
            co_await WaitFrames(frames, &ignored);
            co_await WaitForSeconds(0.02f);
        }
        static Routine Parent(int frames) {
            co_await Child(frames);
            co_await WaitForSecondsRealtime(0.01f);
        }
    };
    long unused = 0;
    auto round = [this, &unused] {
        // The longest of these takes 4 frames, then 2 for 0.02 s and 1 for 0.01 s, 7 together, so
        // they end by themselves well within the 30 frames.
        for (int i = 0; i < 20; ++i) Routines::Start(&owner, Work::Parent(1 + i % 4));
        // 10 s cannot pass in 30 frames of 1/60 s, so StopAll has a suspended frame to destroy and
        // that way of freeing is covered too.
        Routines::Start(&owner, WaitGame(10.0f, &unused));  // still waiting when stopped
        for (int i = 0; i < 30 && Routines::Count() > 0; ++i) Frame();
        Routines::StopAll();
    };
    round();
    const int warm = Routines::FrameBlocks();
    EXPECT_GT(warm, 0);
    // Repeats the same load, so a leak of even one block per round would raise the count above the
    // first round's.
    for (int i = 0; i < 50; ++i) round();
    EXPECT_EQ(Routines::FrameBlocks(), warm);
}

}  // namespace
