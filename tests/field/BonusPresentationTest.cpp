/*
 * Times the visual extras of a break in the real play scene: the combo picture's pop, fade and
 * return to its pool, its placement near the walls, and the camera shake. Each test triggers the
 * effect directly, then moves game time on in small frames and samples scales, alphas and
 * positions at chosen moments. The order of those steps matters, since every check relies on how
 * much time has passed since the trigger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <vector>

#include "field/Block.h"
#include "field/BlockGroup.h"
#include "field/ComboEffect.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/PlayLayout.h"
#include "field/TiltCamera.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Frame length in seconds. It is short against effects of 0.15 to 0.55 s, so a sample lands within
// a few milliseconds of the intended moment.
constexpr float kStep = 0.004f;

// Every test gets its own harness and scene, and starts only once the launcher is ready to aim.
class BonusPresentation : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override {
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
    static CtrGame* Game() { return CtrGame::instance(); }
    static Block* FirstBlock() {
        const std::vector<Block*> blocks = PlayDriver::OnField<Block>();
        return blocks.empty() ? nullptr : blocks.front();
    }
    // Runs short frames for the given game seconds.
    void Step(float seconds) {
        // Measured on the game clock, not by counting frames. The small slack in the loop keeps
        // rounding from adding an extra frame, and a span that is not a multiple of kStep runs
        // over by less than one frame.
        const double until = Time::time() + seconds;
        while (Time::time() < until - 1e-6) h.Frame(kStep);
    }
};

TEST_F(BonusPresentation, FirstBreakPopsPictureOneThatShrinksFadesAndGoesBackToItsPool) {
    Block* block = FirstBlock();
    ASSERT_NE(block, nullptr);
    block->TakeDamage(block->blockHealth);
    ComboEffect* combo = FindObjectOfType<ComboEffect>();
    ASSERT_NE(combo, nullptr);
    SpriteRenderer* picture = combo->imageCombo;
    SpriteRenderer* overlay = combo->imageCombo_overay;
    EXPECT_EQ(picture->sprite, CtrUI::instance()->spriteCombo[0]);
    EXPECT_EQ(overlay->sprite, CtrUI::instance()->spriteCombo[0]);
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 1.5f);
    EXPECT_EQ(Game()->turnScore, 10);

    // The pop from scale 1.5 to 1 takes 0.15 s; the added frame makes sure it has finished.
    Step(0.15f + kStep);
    EXPECT_NEAR(picture->transform()->localScale().x, 1.0f, 1e-4f);
    // The overlay has been fading from the start; the picture only begins after the pop.
    EXPECT_LT(overlay->color.a, picture->color.a);
    EXPECT_GT(picture->color.a, 0.98f);

    // Stops about 0.05 s before the end of the picture's life: the overlay, which began fading
    // earlier, is already at zero while the object is still active. The next step crosses the end.
    Step(ComboEffect::kFadeSeconds - 0.05f);
    EXPECT_TRUE(combo->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
    Step(0.05f + kStep);
    EXPECT_FALSE(combo->gameObject()->activeSelf()) << "a combo picture lives 0.55 s";
}

// Breaks a block at both outer columns and the middle one. A wide word is pushed inwards until it
// fits between the walls, but only where it would stick out.
TEST_F(BonusPresentation, PicturesAtTheEdgeColumnsSettleInsideTheWalls) {
    Block* block = FirstBlock();
    ASSERT_NE(block, nullptr);
    const float columns[] = {PlayLayout::ColumnX(0), PlayLayout::ColumnX(3), PlayLayout::ColumnX(6)};
    for (const float x : columns) {
        Vector3 at = block->transform()->position();
        at.x = x;
        block->transform()->position(at);
        Game()->comboCount = 7;  // a long word
        block->blockHealth = 1;
        block->TakeDamage(1);
        const ComboEffect* combo = FindObjectOfType<ComboEffect>();  // the one of the last picture has gone
        ASSERT_NE(combo, nullptr);
        // Measuring during the pop would use an enlarged scale and give too large a half width.
        Step(0.2f);  // the pop has settled
        const float half =
            combo->imageCombo->sprite->worldSize().x * combo->imageCombo->transform()->lossyScale().x * 0.5f;
        const float centre = combo->transform()->position().x;
        EXPECT_LE(std::fabs(centre) + half, PlayLayout::kFieldHalfWidth + 1e-4f) << "column at " << x;
        // If the picture fits when centred on the column, it must not have been moved at all; this
        // catches a placement that shifts every word.
        if (std::fabs(x) + half <= PlayLayout::kFieldHalfWidth) {
            EXPECT_NEAR(centre, x, 1e-4f) << "a picture with room stays on its block";
        }
        // Longer than a combo picture lives, so the next search finds the new one. The loop ends
        // early if the field runs out of blocks.
        Step(1.0f);
        block = FirstBlock();
        if (!block) break;
    }
}

// A second shake replaces the strength but does not restart the clock: begun 0.1 s into the first,
// it still ends 0.2 s after the first started, where a restarted timer would end near 0.3 s.
TEST_F(BonusPresentation, OverlappingShakesTakeTheNewPowerAndEndWithTheFirstTimer) {
    TiltCamera* tilt = Game()->tiltCamera;
    ASSERT_NE(tilt, nullptr);
    const Vector3 rest = tilt->transform()->localPosition();
    const double start = Time::time();
    tilt->Shaking(0.02f);
    Step(0.1f);
    tilt->Shaking(0.2f);
    EXPECT_FLOAT_EQ(tilt->shakePower, 0.2f);

    float farthest = 0.0f;
    // The one second limit ends the loop if the shake never stops, and the time check below then
    // fails.
    while (tilt->isShaking && Time::time() - start < 1.0) {
        h.Frame(kStep);
        const Vector3 offset = tilt->transform()->localPosition() - rest;
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        // Offsets are taken only while shaking, so the frame that ends the shake is left out.
        if (tilt->isShaking) farthest = std::max(farthest, offset.magnitude());
    }
    EXPECT_NEAR(Time::time() - start, 0.2, 2.0 * kStep);
    EXPECT_LE(farthest, 0.2f + 1e-5f);
    EXPECT_GT(farthest, 0.02f) << "the second shake's larger radius was not used";
    // After one more frame the camera must be back at exactly its starting position, with no drift
    // left over.
    h.Frame(kStep);
    EXPECT_EQ(tilt->transform()->localPosition(), rest);
}

}  // namespace
