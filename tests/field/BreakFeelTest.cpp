// What a break and a pickup look like: the burst takes the colour of the block that broke,
// several breaks in one physics step pop (a punch of the blocks left, fuller bursts), the "+1"
// and "+N" labels are large and rimmed, and a combo word never covers a block's count.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/BlockGroup.h"
#include "field/ComboEffect.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/PlayDriver.h"
#include "field/Player.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "profile/Comfort.h"

namespace {

// Hue in degrees of a colour (0 for greys).
float Hue(Color c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    if (hi - lo < 1e-4f) return 0.0f;
    float h = 0.0f;
    if (hi == c.r)
        h = std::fmod((c.g - c.b) / (hi - lo), 6.0f);
    else if (hi == c.g)
        h = (c.b - c.r) / (hi - lo) + 2.0f;
    else
        h = (c.r - c.g) / (hi - lo) + 4.0f;
    return std::fmod(h * 60.0f + 360.0f, 360.0f);
}

float HueGap(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

Color FromHex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
}

// Live particles of the one-shot effects (break bursts, pickup sparks) drawn now.
int LiveBurstParticles() {
    int live = 0;
    for (Renderer* r : Renderer::all())
        if (auto* fx = dynamic_cast<ParticleSystem*>(r); fx && !fx->loop && fx->visible()) live += fx->particleCount();
    return live;
}

// Screen pixels per world unit of the play camera.
float PixelsPerUnit() {
    const Camera* camera = Camera::main();
    return camera ? static_cast<float>(Screen::height()) / (2.0f * camera->orthographicSize) : 0.0f;
}

class BreakFeelTest : public ::testing::Test {
protected:
    BreakFeelTest() : h(Phone()) {}
    static Harness::Options Phone() {
        Harness::Options options;
        options.screenWidth = 540;
        options.screenHeight = 960;
        return options;
    }
    void Open() {
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        CtrBlock* field = CtrBlock::instance();
        for (int row = 2; row <= 4; ++row) field->SpwanBlock(row, 9);
        h.Run(0.5f);
    }
    // Blocks of the rows spawned by Open (the first turn's row stays, so no all clear joins in).
    static std::vector<Block*> Spawned() {
        std::vector<Block*> out;
        for (Block* b : PlayDriver::OnField<Block>())
            if (b->blockGroup->id >= 2) out.push_back(b);
        return out;
    }
    static void Break(Block* block) {
        CtrGame::instance()->comboCount = 0;
        block->TakeDamage(block->blockHealth);
    }
    // Breaks one block alone in its step and counts the particles its burst starts with.
    int PlainBreakParticles(Block* block) {
        h.Run(1.0f);
        const int before = LiveBurstParticles();
        Break(block);
        h.Frame();
        return LiveBurstParticles() - before;
    }

    Harness h;
};

}  // namespace

TEST_F(BreakFeelTest, ABreakBurstsInTheColourOfThePictureTheBlockShowed) {
    Open();
    struct Case {
        int picture;   // index into the field's block pictures
        unsigned art;  // the colour the picture was painted in
    };
    std::vector<Block*> blocks = Spawned();
    const Case cases[] = {{0, 0x16c2c9}, {13, 0xff8a25}, {23, 0x8344f5}};
    ASSERT_GE(blocks.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.picture);
        Block* block = blocks[i];
        block->mySprite->sprite = CtrBlock::instance()->BlockSprite(c.picture);
        const Vector2 at = block->transform()->position().xy();
        h.Run(1.0f);
        Break(block);
        h.Frame();
        // Every part of the burst that flew from the block's place carries the block's hue.
        int parts = 0;
        for (Renderer* r : Renderer::all()) {
            auto* fx = dynamic_cast<ParticleSystem*>(r);
            if (!fx || fx->loop || !fx->visible() || fx->particleCount() == 0) continue;
            if ((fx->transform()->position().xy() - at).magnitude() > 0.05f) continue;
            ++parts;
            EXPECT_LT(HueGap(Hue(fx->startColor), Hue(FromHex(c.art))), 20.0f)
                << fx->gameObject()->name << " starts at hue " << Hue(fx->startColor);
        }
        EXPECT_GE(parts, 3);
    }
}

TEST_F(BreakFeelTest, SeveralBreaksInOneStepPopAndOneAloneDoesNot) {
    Open();
    std::vector<Block*> blocks = Spawned();
    ASSERT_GE(blocks.size(), 6u);
    Block* watched = blocks.back();
    const auto squeeze = [watched] { return watched->mySprite->transform()->localScale().x; };

    // One break in a step: a plain burst, the other blocks stay still.
    const int plain = PlainBreakParticles(blocks[0]);
    EXPECT_GT(plain, 0);
    EXPECT_FLOAT_EQ(squeeze(), 1.0f);

    // Two in one step: the blocks left squeeze and spring back, and the bursts come fuller.
    h.Run(1.0f);
    const int before = LiveBurstParticles();
    Break(blocks[1]);
    Break(blocks[2]);
    h.Frame();
    EXPECT_GT(LiveBurstParticles() - before, plain * 3);
    h.Frame();
    EXPECT_LT(squeeze(), 0.95f);
    h.Run(0.4f);
    EXPECT_NEAR(squeeze(), 1.0f, 1e-3f) << "the punch is short";

    // With less motion the field keeps still; the bursts still pop.
    Comfort::Set(ComfortSetting::LessMotion, true);
    h.Run(1.0f);
    Break(blocks[3]);
    Break(blocks[4]);
    h.Frame();
    h.Frame();
    EXPECT_FLOAT_EQ(squeeze(), 1.0f);
}

TEST_F(BreakFeelTest, EmptyingTheFieldPopsTheLastBurst) {
    Open();
    std::vector<Block*> blocks = Spawned();
    ASSERT_GE(blocks.size(), 2u);
    const int plain = PlainBreakParticles(blocks[0]);
    // Clear everything but one block, a step at a time, and let the bursts die out.
    for (BlockBall* pickup : PlayDriver::OnField<BlockBall>()) pickup->Destory();
    Block* last = blocks[1];
    for (Block* b : PlayDriver::OnField<Block>())
        if (b != last) {
            b->Destory();
            h.Frame();
        }
    h.Run(1.0f);
    ASSERT_EQ(PlayDriver::OnField<Block>().size(), 1u);
    const int before = LiveBurstParticles();
    Break(last);
    h.Frame();
    EXPECT_GT(LiveBurstParticles() - before, plain * 3 / 2) << "the all clear's burst is fuller";
}

TEST_F(BreakFeelTest, PickupAndGatherLabelsAreLargeRimmedAndOverTheField) {
    Open();
    // Highest sorting order of the block counts, and of everything of a combo word.
    int counts = INT_MIN;
    for (Block* b : PlayDriver::OnField<Block>()) counts = std::max(counts, b->textHealht->sortingOrder);
    const auto readable = [counts](const TextRenderer* label) {
        EXPECT_GE(label->fontSize() * PixelsPerUnit(), 40.0f) << label->text();
        EXPECT_GT(label->outlineWidth, 0.0f) << label->text();
        EXPECT_GT(label->outlineColor.a, 0.5f) << label->text();
        EXPECT_GT(label->sortingOrder, counts) << label->text();
    };

    // A volley collects a pickup: its "+1" rises where it was taken.
    std::vector<BlockBall*> pickups = PlayDriver::OnField<BlockBall>();
    ASSERT_FALSE(pickups.empty());
    PlayDriver::Fire(h, 30.0f);
    const Vector3 at = pickups.front()->transform()->position();
    pickups.front()->Collect();
    h.Run(0.2f);
    const TextRenderer* plus = nullptr;
    for (Renderer* r : Renderer::all())
        if (auto* t = dynamic_cast<TextRenderer*>(r); t && t->visible() && t->text() == "+1" && t->color.a > 0.5f)
            if (std::fabs(t->transform()->position().x - at.x) < 0.05f) plus = t;
    ASSERT_NE(plus, nullptr) << "no +1 over the collected pickup";
    EXPECT_GT(plus->transform()->position().y, at.y) << "it rises";
    readable(plus);

    // The balls gather: "+1" over the launcher.
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 30.0f));
    const TextRenderer* gathered = Player::instance()->textGetBallCount;
    EXPECT_EQ(gathered->text(), "+1");
    readable(gathered);
}

TEST_F(BreakFeelTest, ComboWordsAreDrawnUnderEveryBlockCount) {
    Open();
    std::vector<Block*> blocks = Spawned();
    ASSERT_GE(blocks.size(), 2u);
    Break(blocks[0]);
    h.Frame();
    const ComboEffect* combo = FindObjectOfType<ComboEffect>();
    ASSERT_NE(combo, nullptr);
    std::vector<Renderer*> word;
    combo->gameObject()->GetComponentsInChildren<Renderer>(word, true);
    ASSERT_FALSE(word.empty());
    int top = INT_MIN;
    for (const Renderer* r : word) top = std::max(top, r->sortingOrder);
    for (Block* b : PlayDriver::OnField<Block>()) EXPECT_GT(b->textHealht->sortingOrder, top);
}
