/*
 * Checks the degree-based angle functions of Mathf against long double results from the standard
 * library. Two sweeps measure the error in float steps through StepsFrom and allow at most one.
 * Tables then pin the cases where an exact answer is required: quadrants, signed zeros, infinities
 * and multiples of 90 degrees. A last sweep feeds UpRotated into AngleFromUp and expects the
 * starting angle back.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Float steps between a result and the exact value rounded to float.
int StepsFrom(float got, long double exact) {
    const float rounded = static_cast<float>(exact);
    int steps = 0;
    // The cap of 1000 ends the walk when the values are far apart, and also when got is NaN, which
    // equals nothing. The two zeros compare equal, so a wrong zero sign counts as no step.
    for (float f = rounded; f != got && steps < 1000; ++steps) f = std::nextafter(f, got);
    return steps;
}

TEST(MathTest, Atan2DegIsTheExactAngleRoundedToFloatOrOneStepFromIt) {
    int worst = 0;
    for (int i = 0; i < 200000; ++i) {
        // Directions all round the circle, with lengths from 1e-6 to 1e6.
        const long double turn = static_cast<long double>(i) * 0.6180339887L;
        const long double length = std::pow(10.0L, static_cast<long double>(i % 13 - 6));
        const float x = static_cast<float>(std::cos(turn * 2.0L * kPi) * length);
        const float y = static_cast<float>(std::sin(turn * 2.0L * kPi) * length);
        // Computed from the rounded x and y, not from turn, so that rounding the inputs is not
        // counted as an error of Atan2Deg.
        const long double exact = std::atan2(static_cast<long double>(y), static_cast<long double>(x)) * 180.0L / kPi;
        worst = std::max(worst, StepsFrom(Mathf::Atan2Deg(y, x), exact));
        ASSERT_LE(worst, 1) << "y " << y << " x " << x;
    }
}

TEST(MathTest, Atan2DegFollowsTheQuadrantsAndSignedZerosOfAtan2) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float y, x;
    };
    const Case cases[] = {{0.0f, 1.0f},   {-0.0f, 1.0f}, {0.0f, -1.0f},  {-0.0f, -1.0f}, {0.0f, 0.0f},
                          {-0.0f, 0.0f},  {0.0f, -0.0f}, {-0.0f, -0.0f}, {1.0f, 0.0f},   {-1.0f, -0.0f},
                          {1.0f, 1.0f},   {1.0f, -1.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f},  {kInf, kInf},
                          {-kInf, -kInf}, {kInf, -2.0f}, {3.0f, -kInf},  {-3.0f, kInf},  {1e-30f, -1e30f}};
    for (const Case& c : cases) {
        const float expected = static_cast<float>(std::atan2(static_cast<double>(c.y), static_cast<double>(c.x)) *
                                                  180.0 / static_cast<double>(kPi));
        const float got = Mathf::Atan2Deg(c.y, c.x);
        EXPECT_EQ(got, expected) << "atan2(" << c.y << ", " << c.x << ")";
        // EXPECT_EQ takes -0 and 0 as equal, so the sign needs its own check: y = -0, x = 1 must
        // give -0.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << "atan2(" << c.y << ", " << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(Mathf::Atan2Deg(std::nanf(""), 1.0f)));
}

TEST(MathTest, CosSinDegIsTheExactValueRoundedToFloatOrOneStepFromIt) {
    int worst = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const float degrees = static_cast<float>(i) * 0.00731f;  // -1462 to 1462 degrees
        // With a rounded pi the cosine at 90 degrees comes out tiny but not zero, many float steps
        // away from the exact 0 that CosSinDeg returns.
        if (std::fmod(degrees, 90.0f) == 0.0f) continue;         // exact by construction, below
        const long double r = static_cast<long double>(degrees) * kPi / 180.0L;
        const Vector2 cs = Mathf::CosSinDeg(degrees);
        worst = std::max({worst, StepsFrom(cs.x, std::cos(r)), StepsFrom(cs.y, std::sin(r))});
        ASSERT_LE(worst, 1) << degrees << " degrees";
    }
}

TEST(MathTest, CosSinDegIsExactOnTheAxes) {
    struct Case {
        float degrees, cos, sin;
    };
    // Whole turns must drop out without error: 7290 is 20 * 360 + 90, so it matches 90.
    const Case cases[] = {{0.0f, 1.0f, 0.0f},    {90.0f, 0.0f, 1.0f},  {180.0f, -1.0f, 0.0f},  {270.0f, 0.0f, -1.0f},
                          {-90.0f, 0.0f, -1.0f}, {360.0f, 1.0f, 0.0f}, {-540.0f, -1.0f, 0.0f}, {7290.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        const Vector2 cs = Mathf::CosSinDeg(c.degrees);
        EXPECT_EQ(cs.x, c.cos) << c.degrees;
        EXPECT_EQ(cs.y, c.sin) << c.degrees;
    }
    // Straight up stays straight up: a volley aimed at 0 degrees leaves along x = 0 exactly.
    EXPECT_EQ(Mathf::UpRotated(0.0f), (Vector2{0.0f, 1.0f}));
    EXPECT_EQ(Mathf::AngleFromUp({0.0f, 1.0f}), 0.0f);
    EXPECT_TRUE(std::isnan(Mathf::CosSinDeg(std::numeric_limits<float>::infinity()).x));
}

TEST(MathTest, AngleFromUpAndUpRotatedUndoEachOther) {
    for (float angle = -179.5f; angle < 180.0f; angle += 0.73f) {
        const float back = Mathf::AngleFromUp(Mathf::UpRotated(angle));
        // Floats just below 180 lie about 1.5e-5 apart, so the tolerance is little more than one
        // step there.
        EXPECT_NEAR(back, angle, 2e-5f) << angle;
    }
}

}  // namespace
