/*
 * Checks the colours a Gradient gives at chosen positions against values worked out by hand.
 * Colour keys and alpha keys are two separate tracks, blended on their own and joined in the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/render/Gradient.h"

namespace {

struct GradientCase {
    const char* what;
    float t;
    Color expected;
};

void ExpectColorNear(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

TEST(Gradient, EvaluatesKeysAndBlendsBetweenThem) {
    // Colour keys red -> green -> blue; alpha keys fade in, hold, fade out (like the guide line).
    Gradient g;
    g.SetKeys({{{1, 0, 0, 1}, 0.0f}, {{0, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1.0f}},
              {{0.0f, 0.0f}, {1.0f, 0.2f}, {1.0f, 0.8f}, {0.0f, 1.0f}});
    // At 0.1 the colour is 0.1 / 0.5 = 0.2 of the way from red to green, while alpha is half-way
    // to its key at 0.2. The colour keys' own alpha of 1 plays no part.
    const GradientCase cases[] = {
        {"first key", 0.0f, {1, 0, 0, 0}},
        {"between first keys", 0.1f, {0.8f, 0.2f, 0, 0.5f}},
        {"middle colour key, alpha hold", 0.5f, {0, 1, 0, 1}},
        {"alpha key", 0.8f, {0, 0.4f, 0.6f, 1}},
        {"between last keys", 0.9f, {0, 0.2f, 0.8f, 0.5f}},
        {"last key", 1.0f, {0, 0, 1, 0}},
        {"below range clamps", -3.0f, {1, 0, 0, 0}},
        {"above range clamps", 7.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectColorNear(g.Evaluate(c.t), c.expected);
    }
}

TEST(Gradient, KeysOutsideTheEndsHoldTheirValueAndOrderDoesNotMatter) {
    Gradient g;
    // Given out of order; the ends are inside 0..1.
    g.SetKeys({{{0, 0, 0, 1}, 0.75f}, {{1, 1, 1, 1}, 0.25f}}, {{0.5f, 0.5f}});
    ExpectColorNear(g.Evaluate(0.0f), {1, 1, 1, 0.5f});
    // Half-way between white at 0.25 and black at 0.75; the single alpha key gives 0.5 throughout.
    ExpectColorNear(g.Evaluate(0.5f), {0.5f, 0.5f, 0.5f, 0.5f});
    ExpectColorNear(g.Evaluate(1.0f), {0, 0, 0, 0.5f});
}

TEST(Gradient, WithoutKeysIsOpaqueWhite) { ExpectColorNear(Gradient{}.Evaluate(0.3f), Color::white()); }

}  // namespace
