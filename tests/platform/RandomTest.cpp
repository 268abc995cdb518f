/*
 * Checks the static Random generator in two ways: exact sequences for a given seed, and bounds and
 * spread over many draws. The generator state is shared by the whole program, so each test that
 * depends on a sequence calls InitState first. With fixed seeds the statistical checks see the
 * same draws on every run and do not fail by chance now and then.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    // First outputs of the PCG reference demo seeded with state 42, stream 54.
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    // InitState takes only the seed, so the stream must be fixed inside the generator for these
    // values to come out.
    Random::InitState(42);
    for (const uint32_t e : expected) EXPECT_EQ(Random::NextUInt(), e);
}

TEST(RandomTest, SameSeedGivesSameSequenceAcrossAllDraws) {
    // Mixes the kinds of draw in one run, 8 floats per round and 1600 in all, so a draw that used
    // outside state would shift what follows. The int and float forms of Range are chosen by
    // argument type.
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
            out.push_back(Random::Range(-3.0f, 8.0f));
            out.push_back(Random::value());
            const Vector2 c = Random::insideUnitCircle();
            const Vector3 s = Random::insideUnitSphere();
            out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z});
        }
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomTest, IntRangeStaysInBounds) {
    struct Case {
        int min, max;
    };
    // The edges matter most: {7, 8} can only give 7, and the width of {INT_MIN, INT_MAX} is
    // 4294967295, which does not fit in a signed int.
    const Case cases[] = {{0, 10}, {-5, 5}, {-3, -1}, {7, 8}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}};
    Random::InitState(1);
    for (const Case& c : cases) {
        for (int i = 0; i < 20000; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min) << c.min << ".." << c.max;
            ASSERT_LT(r, c.max) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, EmptyIntRangeGivesMin) {
    // An int range with max at or below min gives min and is not swapped, unlike the float form
    // tested next.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatRangeStaysInBoundsEitherOrder) {
    struct Case {
        float a, b;
    };
    // Includes reversed ends, equal ends and a very wide span. The upper end is allowed as a
    // result here, while the int form excludes it.
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {3.0f, 1.0f}, {0.1f, 0.3f}, {-1e30f, 1e30f}, {4.0f, 4.0f}};
    Random::InitState(2);
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        for (int i = 0; i < 20000; ++i) {
            const float r = Random::Range(c.a, c.b);
            ASSERT_GE(r, lo) << c.a << ".." << c.b;
            ASSERT_LE(r, hi) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomTest, ValueCoversZeroToOne) {
    Random::InitState(3);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // About 100 of the 100000 draws should fall below 0.001, and as many above 0.999, so a miss
    // means the ends are not reached.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
    Random::InitState(4);
    for (const int buckets : {2, 3, 7, 10, 100}) {
        // Scaled so that each bucket expects 2000 hits at every size. A bucket with 2100 then adds
        // 100 * 100 / 2000 = 5 to the sum.
        const int draws = buckets * 2000;
        std::vector<int> counts(buckets, 0);
        for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, buckets)];
        const double expected = static_cast<double>(draws) / buckets;
        double chiSquare = 0.0;
        for (const int n : counts) chiSquare += (n - expected) * (n - expected) / expected;
        // Mean is buckets - 1; this bound is far out in the tail for every size here.
        EXPECT_LT(chiSquare, (buckets - 1) + 6.0 * std::sqrt(2.0 * (buckets - 1)) + 10.0) << buckets << " buckets";
    }
}

TEST(RandomTest, PointsFillUnitCircleAndSphereEvenly) {
    Random::InitState(5);
    const int draws = 40000;
    int circleInner = 0;
    int sphereInner = 0;
    Vector2 circleSum;
    for (int i = 0; i < draws; ++i) {
        const Vector2 c = Random::insideUnitCircle();
        const Vector3 s = Random::insideUnitSphere();
        ASSERT_LE(c.magnitude(), 1.0f);
        ASSERT_LE(s.magnitude(), 1.0f);
        circleSum += c;
        // Catches a radius picked evenly from 0 to 1, which would put half the points inside 0.5
        // instead of a quarter.
        circleInner += c.magnitude() < 0.5f ? 1 : 0;
        sphereInner += s.magnitude() < 0.5f ? 1 : 0;
    }
    // Uniform by area and volume: a quarter of the disc and an eighth of the ball lie
    // within radius 0.5.
    EXPECT_NEAR(static_cast<double>(circleInner) / draws, 0.25, 0.02);
    EXPECT_NEAR(static_cast<double>(sphereInner) / draws, 0.125, 0.015);
    // The average must sit near the centre; a lopsided disc could still pass the inner-share
    // check.
    EXPECT_NEAR(circleSum.x / draws, 0.0, 0.02);
    EXPECT_NEAR(circleSum.y / draws, 0.0, 0.02);
}

}  // namespace
