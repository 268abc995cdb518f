#include "platform/core/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTol = 1e-4f;

// ---- eases --------------------------------------------------------------------------------

const Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,   Ease::InFlash,  Ease::OutFlash,   Ease::InOutFlash,
};
const Ease kFlashEases[] = {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const Ease e : kAllEases) {
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << static_cast<int>(e);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f) << static_cast<int>(e);
    }
}

TEST(EaseTest, EasesHitTheirDefiningMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float c = 0.70710678f;  // cos 45 degrees
    const float bounce = 1.0f / 2.75f;
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1.0f - c},
        {Ease::OutSine, 0.5f, c},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - c) * 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, bounce, 1.0f},
        {Ease::OutBounce, 2.0f * bounce, 1.0f},
        {Ease::OutBounce, 2.5f * bounce, 1.0f},
        {Ease::OutBounce, 0.5f * bounce, 0.25f},
        {Ease::InBounce, 1.0f - bounce, 0.0f},
        {Ease::Flash, 0.5f, 0.5f},
        {Ease::InFlash, 0.5f, 0.25f},
        {Ease::OutFlash, 0.5f, 0.75f},
        {Ease::InOutFlash, 0.25f, 0.125f},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(EaseValue(k.ease, k.t), k.expected, kTol) << static_cast<int>(k.ease) << " at " << k.t;

    // The symmetric in-out eases pass through the middle.
    for (const Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                         Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce})
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, kTol) << static_cast<int>(e);
}

TEST(EaseTest, BackAmplitudeIsTheOvershoot) {
    EXPECT_GT(EaseValue(Ease::OutBack, 0.5f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.5f), 0.0f);
    // No overshoot turns back eases into cubics.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), 0.875f, kTol);
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, kTol);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.5f, 3.0f), EaseValue(Ease::OutBack, 0.5f));
}

TEST(EaseTest, FlashEasesEndOnOneForOddFlashCountsAndZeroForEven) {
    for (const Ease e : kFlashEases) {
        for (const int flashes : {1, 2, 3, 4, 7}) {
            for (const float period : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
                const float amp = static_cast<float>(flashes);
                EXPECT_EQ(EaseValue(e, 0.0f, amp, period), 0.0f) << static_cast<int>(e) << " x" << flashes;
                EXPECT_EQ(EaseValue(e, 1.0f, amp, period), flashes % 2 == 1 ? 1.0f : 0.0f)
                    << static_cast<int>(e) << " x" << flashes << " period " << period;
                for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
                    const float v = EaseValue(e, t, amp, period);
                    EXPECT_GE(v, -kTol);
                    EXPECT_LE(v, 1.0f + kTol);
                }
            }
        }
    }
}

TEST(EaseTest, FlashesAlternateAndDecayTowardTheEnd) {
    struct Case {
        Ease ease;
        float flashes;
        float period;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Flash, 2, 0, 0.5f, 1.0f},  // top of the first flash
        {Ease::Flash, 2, 0, 0.25f, 0.5f},
        {Ease::Flash, 2, 0, 0.75f, 0.5f},  // on the way back
        {Ease::Flash, 3, 0, 1.0f / 3.0f, 1.0f},
        {Ease::Flash, 3, 0, 2.0f / 3.0f, 0.0f},
        {Ease::InFlash, 2, 0, 0.75f, 0.75f},  // the return stroke is shaped too
        {Ease::OutFlash, 2, 0, 0.75f, 0.25f},
        {Ease::Flash, 3, 1, 2.0f / 3.0f, 2.0f / 3.0f},   // late dip only a third deep
        {Ease::Flash, 3, -1, 1.0f / 3.0f, 1.0f / 3.0f},  // early flash faint
        {Ease::Flash, 2, 0.5f, 0.5f, 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t, c.flashes, c.period), c.expected, kTol)
            << static_cast<int>(c.ease) << " x" << c.flashes << " period " << c.period << " at " << c.t;
    // The default amplitude is one flash.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.3f), 0.3f, kTol);
}

// ---- tweens -------------------------------------------------------------------------------

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tween::KillAll();
        Time::Reset();
    }
    void TearDown() override {
        Tween::KillAll();
        Time::Reset();
    }

    // One frame: the clocks advance, then the tween phase runs.
    static void Frame(float seconds = kFrame) {
        Time::BeginFrame(seconds);
        Tween::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime());
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A linear tween of value to end over 0.1 s (six frames).
    Tween Linear(float end, float seconds = 0.1f) {
        return Tween::Float([this] { return value; }, [this](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear)
            .SetTarget(&value)
            .OnComplete([this] { ++completions; });
    }

    // Leaves freed slots for the next tweens, taken in one order or the other: which slot a
    // tween made inside a callback gets then differs between the two, so a test run with
    // both sees it land after the tween whose callback made it at least once.
    static void FreeSpareSlots(bool reverse) {
        static float spare = 0.0f;
        std::vector<Tween> spares;
        for (int i = 0; i < 4; ++i)
            spares.push_back(Tween::Float([] { return spare; }, [](float v) { spare = v; }, 1.0f, 1.0f));
        for (int i = 0; i < 4; ++i) spares[static_cast<size_t>(reverse ? 3 - i : i)].Kill();
    }

    float value = 2.0f;
    int completions = 0;
};

TEST_F(TweenTest, ATweenCountsFromTheFrameItIsCreatedIn) {
    Time::BeginFrame(kFrame);
    Linear(8.0f);  // as from Update: this frame's tween phase is its first step
    Tween::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime());
    EXPECT_FLOAT_EQ(value, 2.0f);
    for (int k = 1; k <= 5; ++k) {
        Frame();
        EXPECT_NEAR(value, 2.0f + static_cast<float>(k), kTol) << "step " << k;
        EXPECT_EQ(completions, 0);
    }
    Frame();
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(IsTweening(&value));
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Tween::Float([this] { return value; }, [this](float v) { value = v; }, 6.0f, 0.1f);
    Frames(4);  // first step, then three frames: half way
    EXPECT_NEAR(value, 2.0f + 4.0f * 0.75f, kTol);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    Tween t = Linear(8.0f);
    Frames(4);
    t.Kill();
    EXPECT_NEAR(value, 5.0f, kTol);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_NEAR(value, 5.0f, kTol);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    t.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteAppliesTheEndAndCallsBackOnce) {
    Tween t = Linear(8.0f);
    Frames(3);
    t.Kill(true);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(completions, 1);
    Frames(10);
    EXPECT_EQ(completions, 1);

    // Completing a tween still in its delay captures its start first, so relative ends hold.
    value = 1.0f;
    Linear(3.0f).SetRelative().SetDelay(1.0f).Kill(true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillTweensStopsOnlyThatTargetsTweens) {
    float other = 0.0f;
    int otherDone = 0;
    Linear(8.0f);
    Linear(8.0f).SetDelay(0.5f);  // not started yet: still the target's
    Tween::Float([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 0.1f)
        .SetTarget(&other)
        .OnComplete([&otherDone] { ++otherDone; });
    Frames(3);
    EXPECT_TRUE(IsTweening(&value));
    EXPECT_EQ(KillTweens(&value), 2);
    EXPECT_FALSE(IsTweening(&value));
    EXPECT_TRUE(IsTweening(&other));
    EXPECT_EQ(KillTweens(&value), 0);
    EXPECT_EQ(KillTweens(nullptr), 0);
    Frames(10);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(value, 4.0f, kTol);
    EXPECT_EQ(otherDone, 1);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, KillTweensWithCompleteFinishesEveryOne) {
    float other = 0.0f;
    Linear(8.0f);
    Tween::Float([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 0.1f)
        .SetTarget(&value)
        .OnComplete([this] { ++completions; });
    Frame();
    EXPECT_EQ(KillTweens(&value, true), 2);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(completions, 2);

    // A tween started by a completion callback during the kill is not one of those killed,
    // even when it lands in a freed slot the kill has still to visit.
    for (const bool reverse : {false, true}) {
        FreeSpareSlots(reverse);
        Linear(1.0f).OnComplete([this] { Linear(5.0f); });
        EXPECT_EQ(KillTweens(&value, true), 1);
        EXPECT_TRUE(IsTweening(&value));
        Frames(7);
        EXPECT_EQ(value, 5.0f);
    }
}

// Kills by target among many targets, in the order the tweens' slots were taken, with
// targets moved, dropped and taken again in between (the kind of churn a volley of hits makes).
TEST_F(TweenTest, KillTweensFindsEveryTargetAmongManyAndKillsInSlotOrder) {
    constexpr int kTargets = 300;
    std::vector<float> values(kTargets, 0.0f);
    std::vector<int> order;
    auto make = [&](int target, int tag) {
        float* v = &values[static_cast<size_t>(target)];
        return Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .SetTarget(v)
            .OnComplete([&order, tag] { order.push_back(tag); });
    };
    for (int round = 0; round < 3; ++round)
        for (int t = 0; t < kTargets; ++t) make(t, round * kTargets + t);
    // Every odd target goes; the even ones keep all three of theirs.
    for (int t = 1; t < kTargets; t += 2) EXPECT_EQ(KillTweens(&values[static_cast<size_t>(t)]), 3) << t;
    for (int t = 0; t < kTargets; ++t) EXPECT_EQ(IsTweening(&values[static_cast<size_t>(t)]), t % 2 == 0) << t;
    // A tween moved to another target counts there, not where it was.
    Tween moved = make(0, -1);
    moved.SetTarget(&values[1]);
    EXPECT_TRUE(IsTweening(&values[1]));
    EXPECT_EQ(KillTweens(&values[1]), 1);
    // New tweens of target 4 land in slots freed among its old ones; completions follow the
    // slots, not the order the tweens were made.
    make(4, 1000);
    make(4, 1001);
    order.clear();
    EXPECT_EQ(KillTweens(&values[4], true), 5);
    EXPECT_EQ(order, (std::vector<int>{4, kTargets + 4, 1001, 2 * kTargets + 4, 1000}));
    for (int t = 0; t < kTargets; t += 2) EXPECT_EQ(KillTweens(&values[static_cast<size_t>(t)]), t == 4 ? 0 : 3) << t;
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensThatEndInOneFrameCallBackInTheOrderTheyBegan) {
    // The later tweens take slots freed below the earlier ones'; a frame long enough for all
    // of them to end calls them back in the order they were made, as frames of their own would.
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "slots freed high to low" : "slots freed low to high");
        std::vector<int> order;
        float values[4] = {};
        auto make = [&](int tag, float seconds) {
            float* v = &values[tag];
            Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, seconds).OnComplete([&order, tag] {
                order.push_back(tag);
            });
        };
        make(0, 0.1f);
        make(1, 0.05f);
        FreeSpareSlots(reverse);
        make(2, 0.1f);
        make(3, 0.05f);
        Frame();      // the first step
        Frame(0.2f);  // every one of them ends in this frame
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    struct Case {
        LoopType type;
        int loops;
        float endValue;
        std::vector<float> samples;  // value at steps 3, 6, 9 (0.1 s loops of 2 -> 8)
    };
    const Case cases[] = {
        {LoopType::Restart, 2, 8.0f, {5.0f, 2.0f, 5.0f}},
        {LoopType::Yoyo, 2, 2.0f, {5.0f, 8.0f, 5.0f}},
        {LoopType::Yoyo, 3, 8.0f, {5.0f, 8.0f, 5.0f}},
        {LoopType::Incremental, 3, 20.0f, {5.0f, 8.0f, 11.0f}},
    };
    for (const Case& c : cases) {
        value = 2.0f;
        completions = 0;
        Linear(8.0f).SetLoops(c.loops, c.type);
        Frame();
        std::vector<float> seen;
        for (int step = 1; step <= 9; ++step) {
            Frame();
            if (step % 3 == 0) seen.push_back(value);
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.samples[i], kTol) << "type " << static_cast<int>(c.type) << " loops " << c.loops;
        Frames(20);
        EXPECT_NEAR(value, c.endValue, kTol) << "type " << static_cast<int>(c.type) << " loops " << c.loops;
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Tween t = Linear(8.0f).SetLoops(-1, LoopType::Yoyo);
    float lowest = value;
    float highest = value;
    for (int i = 0; i < 600; ++i) {
        Frame();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(lowest, 2.0f, kTol);
    EXPECT_NEAR(highest, 8.0f, kTol);
    // A long frame crosses several loops at once and still lands inside the range.
    Frame(1.234f);
    EXPECT_GE(value, 2.0f - kTol);
    EXPECT_LE(value, 8.0f + kTol);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndAtItsFirstStep) {
    Time::BeginFrame(kFrame);
    Linear(8.0f, 0.0f);
    Tween::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime());
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // A negative duration is refused with a warning and treated as zero.
    Debug::StartCapture();
    Linear(3.0f, -1.0f);
    EXPECT_FALSE(Debug::CapturedLines().empty());
    Frame();
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, TheStartValueIsTakenWhenTheDelayEnds) {
    Linear(10.0f).SetDelay(0.05f);
    Frames(3);               // first step, then 1/30 s of the delay
    EXPECT_EQ(value, 2.0f);  // untouched while waiting
    value = 4.0f;            // moved by someone else during the delay
    Frame();                 // delay over: start captured here
    EXPECT_NEAR(value, 4.0f, kTol);
    Frame();
    EXPECT_NEAR(value, 5.0f, kTol);
    Frames(5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    Linear(5.0f).SetRelative().SetDelay(kFrame);
    value = 3.0f;  // the start is read after the delay, not at creation
    Frames(10);
    EXPECT_EQ(value, 8.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float real = 2.0f;
    Linear(8.0f);
    Tween::Float([&real] { return real; }, [&real](float v) { real = v; }, 8.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Frame();
    Time::timeScale(0.0f);
    Frames(3);
    EXPECT_EQ(value, 2.0f);
    EXPECT_NEAR(real, 5.0f, kTol);
    Time::timeScale(1.0f);
    Frames(3);
    EXPECT_NEAR(value, 5.0f, kTol);
    EXPECT_EQ(real, 8.0f);
}

TEST_F(TweenTest, ACompletionCallbackCanChainATweenOnTheSameTarget) {
    for (const bool reverse : {false, true}) {
        value = 2.0f;
        completions = 0;
        FreeSpareSlots(reverse);
        int secondDone = 0;
        Tween::Float([this] { return value; }, [this](float v) { value = v; }, 8.0f, 0.05f)
            .SetEase(Ease::Linear)
            .SetTarget(&value)
            .OnComplete([this, &secondDone] {
                ++completions;
                KillTweens(&value);  // the usual "stop what runs, then start" pattern
                Tween::Float([this] { return value; }, [this](float v) { value = v; }, 0.0f, 0.05f)
                    .SetEase(Ease::Linear)
                    .SetTarget(&value)
                    .OnComplete([&secondDone] { ++secondDone; });
            });
        Frames(4);  // first step plus three frames: the first tween completes
        EXPECT_EQ(value, 8.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(IsTweening(&value));  // the chained tween survived the kill in its own callback
        Frame();                          // its first step: starts from 8
        EXPECT_EQ(value, 8.0f);
        Frame();
        EXPECT_NEAR(value, 8.0f * 2.0f / 3.0f, kTol);
        Frames(5);
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(secondDone, 1);
    }
}

TEST_F(TweenTest, CallbacksMayKillTheTweenRunningThem) {
    Tween self;
    self = Linear(8.0f).OnUpdate([&self, this] {
        if (value >= 4.0f) self.Kill();
    });
    Tween::DelayedCall(0.05f, [] { Tween::KillAll(); });
    float other = 0.0f;
    Tween::Float([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 10.0f);
    Frames(3);  // the tween killed itself at 4
    EXPECT_NEAR(value, 4.0f, kTol);
    EXPECT_FALSE(self.IsActive());
    Frame();  // the delayed call has stopped everything
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(other, 0.0f);
    // Slots freed from inside callbacks are reusable.
    Linear(9.0f, 0.0f);
    Frame();
    EXPECT_EQ(value, 9.0f);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsTime) {
    int calls = 0;
    Tween::DelayedCall(0.05f, [&calls] { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, BadBuildersAreRefusedWithALogLine) {
    ExpectLoggedError("Tween::Values refused: needs 1 to 4 valu");
    ExpectLoggedError("Tween::Float refused: needs a getter and");
    Debug::StartCapture();
    Tween bad = Tween::Values(
        5, [] { return TweenValue{}; }, [](const TweenValue&) {}, {}, 1.0f);
    bad.SetEase(Ease::Linear).SetLoops(3).OnComplete([this] { ++completions; });
    bad.Kill(true);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(Debug::CapturedLines().size(), 1u);
    EXPECT_FALSE(Tween::Float(
                     nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_EQ(Debug::CapturedLines().size(), 2u);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryChannel) {
    Vector3 v{0, 0, 0};
    Color c{0, 0, 0, 0};
    Tween::Vector([&v] { return v; }, [&v](const Vector3& x) { v = x; }, {2, 4, 6}, 0.1f).SetEase(Ease::Linear);
    Tween::Colour([&c] { return c; }, [&c](const Color& x) { c = x; }, {1, 0.5f, 0.25f, 1}, 0.1f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(v.x, 1.0f, kTol);
    EXPECT_NEAR(v.y, 2.0f, kTol);
    EXPECT_NEAR(v.z, 3.0f, kTol);
    EXPECT_NEAR(c.r, 0.5f, kTol);
    EXPECT_NEAR(c.a, 0.5f, kTol);
    Frames(3);
    EXPECT_EQ(v, (Vector3{2, 4, 6}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenTest, TransformShortcutsDriveTheirPropertyAndTargetTheTransform) {
    Transform t(nullptr);
    t.localPosition({1, 2, 0});
    TweenMove(&t, {3, 4, 0}, 0.1f);
    TweenScale(&t, 2.0f, 0.1f);
    TweenRotate(&t, 90.0f, 0.1f);
    EXPECT_TRUE(IsTweening(&t));
    Frames(7);
    EXPECT_EQ(t.position(), (Vector3{3, 4, 0}));
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(t.localAngle(), 90.0f);

    TweenMoveX(&t, 10.0f, 0.1f);
    TweenLocalMoveY(&t, -1.0f, 0.1f);
    Frames(7);
    EXPECT_EQ(t.position(), (Vector3{10, -1, 0}));

    TweenLocalMove(&t, {0, 0, 0}, 1.0f);
    Frames(3);
    EXPECT_EQ(KillTweens(&t), 1);
    const Vector3 stopped = t.localPosition();
    Frames(3);
    EXPECT_EQ(t.localPosition(), stopped);
    EXPECT_FALSE(TweenMove(nullptr, {}, 1.0f).IsActive());
}

TEST_F(TweenTest, CounterReportsEachWholeNumberOnceAndEndsOnTheTarget) {
    std::vector<int> shown;
    TweenCounter(0, 30, 0.1f, [&shown](int n) { shown.push_back(n); }).SetEase(Ease::Linear);
    Frames(10);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 30);
    EXPECT_EQ(shown, (std::vector<int>{0, 5, 10, 15, 20, 25, 30}));

    // A slow count reports only changes, never the same number twice in a row.
    shown.clear();
    TweenCounter(3, 1, 1.0f, [&shown](int n) { shown.push_back(n); }).SetEase(Ease::Linear);
    Frames(70);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
}

}  // namespace
