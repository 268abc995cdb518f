/*
 * Checks a SkeletonGraphic by what it does to its object: tests start an animation or set a skin,
 * step frames, and read the object's scale and the alpha or sprite of its Image. The fixture's
 * resting values are a scale of 2 and an alpha of 0.8, so code that settled at 1 would fail.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace {

class SkeletonGraphicTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        banner = CreateObject("Banner");
        banner->transform()->localScale({2.0f, 2.0f, 1.0f});
        image = banner->AddComponent<Image>();
        image->color.a = 0.8f;
        // Added last, when the scale, the image and its alpha are already in place to serve as the
        // setup pose.
        anim = banner->AddComponent<SkeletonGraphic>();
    }
    float Scale() const { return banner->transform()->localScale().x; }

    GameObject* banner = nullptr;
    Image* image = nullptr;
    SkeletonGraphic* anim = nullptr;
    Sprite plain{"plain", nullptr, {0, 0, 8, 8}};
    Sprite doubled{"doubled", nullptr, {0, 0, 8, 8}};
};

TEST_F(SkeletonGraphicTest, PopOvershootsThenSettlesAtTheSetupPoseAndCompletesOnce) {
    int completions = 0;
    anim->AnimationState().onComplete = [&] { ++completions; };
    anim->AnimationState().SetAnimation(0, "animation", false);
    EXPECT_EQ(anim->currentAnimation(), "animation");
    // No frame has run yet: SetAnimation itself applies the first pose, small and fully
    // transparent, so the full-size banner does not flash up.
    EXPECT_LT(Scale(), 2.0f);
    EXPECT_EQ(image->color.a, 0.0f);

    float largest = 0.0f;
    // The limit of 120 frames ends the test if the animation fails to complete.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, Scale());
        if (anim->isComplete()) break;
    }
    EXPECT_GT(largest, 2.0f);
    ASSERT_TRUE(anim->isComplete());
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);
    // Further frames would reveal a completion reported again.
    Frames(30);
    EXPECT_EQ(completions, 1);

    // Starting again begins from the first frame.
    anim->AnimationState().SetAnimation(0, "animation", false);
    EXPECT_FALSE(anim->isComplete());
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(SkeletonGraphicTest, LoopingAnimationNeverCompletesAndStaysNearFullSize) {
    anim->AnimationState().SetAnimation(0, "idle", true);
    // These frames go unchecked, so the start of the loop is not held to the band below.
    Frames(60);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // The band is 5% of the resting scale, from 1.9 to 2.1.
        EXPECT_NEAR(Scale(), 2.0f, 2.0f * 0.05f);
    }
    EXPECT_FALSE(anim->isComplete());
}

TEST_F(SkeletonGraphicTest, SkinsSwapTheImagePictureAndUnknownSkinsAreRefused) {
    anim->AddSkin("None", &plain);
    anim->AddSkin("x2", &doubled);
    // The first skin added becomes current and sets the picture at once; the second changes
    // neither.
    EXPECT_EQ(anim->currentSkin(), "None");
    EXPECT_EQ(image->sprite, &plain);

    anim->Skeleton().SetSkin("x2");
    EXPECT_EQ(image->sprite, &doubled);

    Debug::StartCapture();
    anim->Skeleton().SetSkin("x3");
    EXPECT_TRUE(Debug::WasLogged("Skin not found: x3"));
    EXPECT_EQ(anim->currentSkin(), "x2");
    EXPECT_EQ(image->sprite, &doubled);
}

TEST_F(SkeletonGraphicTest, SetupPoseRestoresScaleAndAlphaMidAnimation) {
    anim->AnimationState().SetAnimation(0, "animation", false);
    Frames(5);
    anim->AnimationState().ClearTracks();
    anim->Skeleton().SetSlotsToSetupPose();
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);
    // With the tracks cleared, later frames have nothing to play and must leave the restored scale
    // alone.
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

}  // namespace
