// What a player reads and feels during play: the guide line beneath the blocks, combo pictures
// inside the screen, the ball count clear of the bottom buttons, the back key, break effects that
// clear quickly, the refusal of an uncharged rocket and the danger cue.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/ButtonRocket.h"
#include "field/ComboEffect.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/CtrUI.h"
#include "field/DangerCue.h"
#include "field/GuideLine.h"
#include "field/PlayDriver.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/PopupPause.h"
#include "field/RocketArea.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/Ads.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/PlayFlow.h"
#include "shell/PlayManager.h"
#include "shell/PoolManager.h"

namespace {

class PlayFeel : public ::testing::Test {
protected:
    Harness h;

    void Open() {
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
};

// Lowest and highest sorting order of the renderers under root (hidden ones included).
std::pair<int, int> Orders(const GameObject* root) {
    std::vector<Renderer*> drawn;
    root->GetComponentsInChildren<Renderer>(drawn, true);
    std::pair<int, int> range{INT_MAX, INT_MIN};
    for (const Renderer* r : drawn)
        range = {std::min(range.first, r->sortingOrder), std::max(range.second, r->sortingOrder)};
    return range;
}

TEST_F(PlayFeel, GuideLineIsDrawnBeneathEveryBlockPickupAndCount) {
    Open();
    CtrBlock* field = CtrBlock::instance();
    for (int row = 1; row <= 4; ++row) field->SpwanBlock(row, 20 + row);
    h.Run(0.3f);
    PlayDriver::Aim(h, 25.0f);
    h.Run(0.1f);

    // The line, its legs and its bounce dots live under the aim object's first child.
    const GuideLine* guide = Player::instance()->guideLine;
    ASSERT_GT(guide->transform()->childCount(), 0);
    const GameObject* line = guide->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(line->activeInHierarchy());
    const int lineTop = Orders(line).second;
    ASSERT_NE(lineTop, INT_MIN);

    int pieces = 0;
    bool sawPickup = false;
    for (const BlockGroup* row : field->blockGroups)
        for (const BlockBase* piece : row->blockBases) {
            ++pieces;
            sawPickup = sawPickup || piece->isBall;
            const int pieceBottom = Orders(piece->gameObject()).first;
            EXPECT_LT(lineTop, pieceBottom) << piece->gameObject()->name;
        }
    EXPECT_GT(pieces, 4);
    EXPECT_TRUE(sawPickup);
}

// Half the width the play camera shows, world units (the camera is centred on x = 0 at rest).
float HalfViewWidth() {
    const Camera* camera = Camera::main();
    return camera->orthographicSize * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// World rectangle of a picture as drawn (x, y bottom-left).
Rect Extent(const SpriteRenderer* picture) {
    const Vector2 size = picture->sprite->worldSize();
    const Vector3 scale = picture->transform()->lossyScale();
    const Vector3 at = picture->transform()->position();
    return {at.x - size.x * scale.x * 0.5f, at.y - size.y * scale.y * 0.5f, size.x * scale.x, size.y * scale.y};
}

TEST(PlayFeelScreens, ComboPicturesOfEveryTierRestInsideTheScreenAtBothEdgeColumns) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{444, 960}, std::pair{720, 1280}}) {
        Harness::Options options;
        options.screenWidth = width;
        options.screenHeight = height;
        Harness h(options);
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        CtrGame* game = CtrGame::instance();
        const CtrPool* pools = CtrPool::instance();
        const float halfView = HalfViewWidth();
        const float halfHeight = Camera::main()->orthographicSize;
        const float viewY = Camera::main()->transform()->position().y;
        for (int k = 1; k <= 10; ++k)
            for (const int column : {0, PlayLayout::kColumns - 1}) {
                game->comboCount = k;
                const float x = PlayLayout::ColumnX(column);
                const float y = PlayLayout::RowY(k % 2 == 0 ? 0 : PlayLayout::kRowAnchors - 2);
                GameObject* label = PoolManager::Spawn(pools->pComboEffect, {x, y, 0.0f}, 0.0f);
                auto* combo = label->GetComponent<ComboEffect>();
                combo->SetCombo();
                h.Run(ComboEffect::kPopSeconds + 0.05f);
                for (const SpriteRenderer* picture : {combo->imageCombo, combo->imageCombo_overay}) {
                    const Rect r = Extent(picture);
                    const auto where = ::testing::Message()
                                       << width << "x" << height << " tier " << k << " column " << column;
                    EXPECT_GE(r.x, -halfView) << where;
                    EXPECT_LE(r.x + r.width, halfView) << where;
                    EXPECT_GE(r.y, viewY - halfHeight) << where;
                    EXPECT_LE(r.y + r.height, viewY + halfHeight) << where;
                }
                h.Run(1.2f);
            }
    }
}

// Screen rectangle of the ball count as drawn.
Rect LabelRect(TextRenderer* label) {
    const Camera* camera = Camera::main();
    const Vector2 size = label->size() * camera->pixelsPerUnit();
    const Vector3 at = camera->WorldToScreenPoint(label->transform()->position());
    return {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
}

bool Intersect(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(PlayFeelScreens, BallCountStaysClearOfEveryBottomButtonAtBothWalls) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{444, 960}}) {
        for (const float side : {-1.0f, 1.0f}) {
            const auto where = ::testing::Message() << width << "x" << height << (side < 0 ? " left" : " right");
            Harness::Options options;
            options.screenWidth = width;
            options.screenHeight = height;
            Harness h(options);
            h.LoadScene("3_Play");
            ASSERT_TRUE(PlayDriver::WaitForAim(h));
            Player* launcher = Player::instance();
            CtrUI* ui = CtrUI::instance();
            launcher->ballMaxCount = launcher->ballCount = 888;
            ui->SetBallCount(888);
            // Where the last volley's first ball came down, against the wall.
            const float x = side * (PlayLayout::kFieldHalfWidth - PlayLayout::kBallRadius);
            launcher->SetNextPositionX(x);
            ui->ShowBallCount(x, true);
            h.Run(0.2f);

            // The next volley brings the return-ball button in while the count still shows.
            PlayDriver::Fire(h, side * 20.0f);
            h.Run(0.2f);
            ASSERT_FLOAT_EQ(ui->btnReturnBall->transform()->localScale().x, 1.0f);
            const Rect label = LabelRect(ui->textBallCount);
            const Rect back = ui->btnReturnBall->GetComponent<RectTransform>()->ScreenRect();
            // The slot beside the return-ball button is kept for the volley speed button.
            const Rect beside{back.x + back.width, back.y, back.width, back.height};
            const Rect rocket = h.Find("HudCanvas/ButtonRocket")->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_FALSE(Intersect(label, back)) << where;
            EXPECT_FALSE(Intersect(label, beside)) << where;
            EXPECT_FALSE(Intersect(label, rocket)) << where;
            // Moved only as far as needed: still within the screen and near its launcher's side.
            EXPECT_GE(label.x, 0.0f) << where;
            EXPECT_LE(label.x + label.width, static_cast<float>(width)) << where;
            EXPECT_EQ(label.center().x < static_cast<float>(width) * 0.5f, side < 0.0f) << where;
        }
    }
}

TEST_F(PlayFeel, EscapeOpensPauseInPlayAndResumesFromIt) {
    Open();
    PopupPause* pause = CtrUI::instance()->_PopupPause;
    h.PressBack();
    h.Run(0.4f);
    ASSERT_TRUE(pause->isOn);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    h.PressBack();
    h.Run(0.4f);
    EXPECT_FALSE(pause->isOn);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(PlayFeelBackKey, EscapeNeverOpensPauseOverTheContinueOfferAVideoTheRocketPickerOrASceneLoad) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> raise;
    };
    const Case cases[] = {
        {"continue offer", [](Harness& h) { ASSERT_TRUE(PlayFlow::LoseGame(h)); }},
        {"video", [](Harness&) { Ads::Show(Ads::kRewardedPlacement, [](AdResult) {}); }},
        {"rocket picker",
         [](Harness& h) {
             ButtonRocket::instance()->Reload();
             h.Run(0.1f);
             ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
             ASSERT_TRUE(ButtonRocket::instance()->rocketArea->activeInHierarchy());
         }},
        {"scene load", [](Harness&) { PlayManager::Instance()->LoadScene("4_Result", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        c.raise(h);
        h.PressBack();
        h.Frame();
        EXPECT_FALSE(CtrUI::instance() && CtrUI::instance()->_PopupPause->isOn);
        h.Run(1.0f);
    }
}

// Particles of visible one-shot effects (looping glows and trails are not effects of a break).
int LiveBurstParticles() {
    int live = 0;
    for (Renderer* r : Renderer::all())
        if (auto* fx = dynamic_cast<ParticleSystem*>(r); fx && !fx->loop && fx->visible()) live += fx->particleCount();
    return live;
}

TEST_F(PlayFeel, BreakEffectsAndTheirComboPicturesAreGoneBy0_6Seconds) {
    Open();
    CtrBlock* field = CtrBlock::instance();
    ASSERT_FALSE(field->blockGroups.empty());
    for (int row = 2; row <= 4; ++row) field->SpwanBlock(row, 3);
    h.Run(0.4f);
    // Twice: the second round reuses the pooled effects of the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(LiveBurstParticles(), 0);
        // The first turn's row stays and the combo stays low, so no all-clear or lucky
        // celebration joins in.
        CtrGame::instance()->comboCount = 0;
        for (Block* block : PlayDriver::OnField<Block>())
            if (block->blockGroup->id >= 2) {
                block->HitFx();
                block->TakeDamage(block->blockHealth);
            }
        for (BlockBall* pickup : PlayDriver::OnField<BlockBall>())
            if (pickup->blockGroup->id >= 2) pickup->Collect();
        h.Frame();
        EXPECT_GT(LiveBurstParticles(), 20);
        EXPECT_NE(FindObjectOfType<ComboEffect>(), nullptr);
        h.Run(0.6f);
        EXPECT_EQ(LiveBurstParticles(), 0);
        EXPECT_EQ(FindObjectOfType<ComboEffect>(), nullptr) << "a break's combo picture has gone too";
        h.Run(0.6f);
        for (int row = 2; row <= 4; ++row) field->SpwanBlock(row, 3);
        h.Run(0.4f);
    }
}

// Under a stream of balls a block flinches many times a frame; each flinch takes over from the
// last instead of adding tweens that fight over the picture's scale.
TEST_F(PlayFeel, AStreamOfHitsKeepsOneFlinchOnTheBlock) {
    Open();
    const std::vector<Block*> blocks = PlayDriver::OnField<Block>();
    ASSERT_FALSE(blocks.empty());
    Block* block = blocks.front();
    h.Run(0.5f);
    const int before = Tween::ActiveCount();
    for (int frame = 0; frame < 20; ++frame) {
        for (int hit = 0; hit < 10; ++hit) block->HitFx();
        h.Frame();
        EXPECT_LE(Tween::ActiveCount() - before, 3) << "frame " << frame;  // count text, picture, flash
    }
    h.Run(0.5f);
    EXPECT_EQ(block->mySprite->transform()->localScale(), Vector3::one());
}

TEST_F(PlayFeel, TapOnTheRocketBeforeItIsChargedShakesItWithTheErrorSound) {
    Open();
    ButtonRocket* rocket = ButtonRocket::instance();
    ASSERT_FALSE(rocket->isRocketReady);
    auto* rect = rocket->GetComponent<RectTransform>();
    const float rest = rect->anchoredPosition.x;
    const auto errors = [this] { return h.PlayCount("sound_common_sfx_error"); };
    for (int tap = 1; tap <= 2; ++tap) {
        ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
        EXPECT_EQ(errors(), tap);
        float widest = 0.0f;
        for (int i = 0; i < 6; ++i) {
            h.Frame();
            widest = std::max(widest, std::abs(rect->anchoredPosition.x - rest));
        }
        EXPECT_GT(widest, 5.0f) << "the button shakes";
        EXPECT_FALSE(rocket->rocketArea->activeSelf());
        h.Run(0.3f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, rest) << "and settles where it stood";
    }

    // Charged, the same tap arms the rocket without a word of refusal.
    rocket->Reload();
    h.Frame();
    ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
    EXPECT_EQ(errors(), 2);
    EXPECT_TRUE(rocket->rocketArea->activeSelf());
}

TEST_F(PlayFeel, RocketPickerLightsTheColumnUnderTheFingerAndOnlyThatOne) {
    Open();
    ButtonRocket* rocket = ButtonRocket::instance();
    rocket->Reload();
    h.Frame();
    ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
    const RocketArea* area = rocket->rocketArea->GetComponent<RocketArea>();
    ASSERT_EQ(area->columns.size(), static_cast<size_t>(PlayLayout::kColumns));
    // Every column shows its arrow, so every one reads as a choice.
    EXPECT_EQ(area->arrow.size(), area->columns.size());
    for (const int column : {0, 3, PlayLayout::kColumns - 1}) {
        const Vector2 point = h.ScreenPointOf(area->columns[static_cast<size_t>(column)]->gameObject());
        h.PointerDown(point);
        h.Run(0.05f);
        for (size_t i = 0; i < area->columns.size(); ++i)
            EXPECT_EQ(area->columns[i]->color == area->columnLitColor, static_cast<int>(i) == column)
                << "column " << i << " with the finger on " << column;
        h.PointerDrag(point + Vector2{0.0f, 2000.0f});  // off the panel: nothing is lit
        h.Run(0.05f);
        for (const Image* glow : area->columns) EXPECT_TRUE(glow->color == area->columnColor);
        h.PointerUp(point + Vector2{0.0f, 2000.0f});
        h.Run(0.05f);
        ASSERT_TRUE(rocket->rocketArea->activeSelf());
    }
}

DangerCue* Cue() { return FindObjectOfType<DangerCue>(true); }

// The cue's two pictures reach their peak within a pulse when it is on, and stay clear when off.
float BrightestCue(Harness& h, const DangerCue* cue) {
    float brightest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        h.Frame();
        brightest = std::max({brightest, cue->rowBand->color.a, cue->edgeGlow->color.a});
    }
    return brightest;
}

TEST_F(PlayFeel, DangerCueShowsOnTheRowOneStepFromTheRemovalLineAndNotBefore) {
    Open();
    CtrBlock* field = CtrBlock::instance();
    const DangerCue* cue = Cue();
    ASSERT_NE(cue, nullptr);
    const int last = PlayLayout::kRowAnchors - 1;
    EXPECT_FALSE(cue->isOn);
    EXPECT_EQ(BrightestCue(h, cue), 0.0f);

    // Two steps away: nothing yet.
    field->SpwanBlock(last - 2, 30);
    EXPECT_FALSE(cue->isOn);
    EXPECT_EQ(BrightestCue(h, cue), 0.0f);

    // The field's own march brings that row one step from the line: the row and the edge pulse.
    ASSERT_TRUE(PlayDriver::PlayTurn(h, 60.0f));
    const BlockGroup* low = *std::max_element(field->blockGroups.begin(), field->blockGroups.end(),
                                              [](const BlockGroup* a, const BlockGroup* b) { return a->id < b->id; });
    ASSERT_EQ(low->id, last - 1);
    ASSERT_FALSE(low->blockBases.empty());
    EXPECT_TRUE(cue->isOn);
    EXPECT_GT(BrightestCue(h, cue), 0.3f);
    EXPECT_NEAR(cue->rowBand->transform()->position().y, low->transform()->position().y, 1e-3f);

    // Emptied, the row is harmless: the cue goes at once.
    for (BlockBase* piece : std::vector<BlockBase*>(low->blockBases)) {
        if (auto* block = dynamic_cast<Block*>(piece))
            block->TakeDamage(block->blockHealth);
        else if (auto* pickup = dynamic_cast<BlockBall*>(piece))
            pickup->Collect();
    }
    h.Frame();
    EXPECT_FALSE(cue->isOn);
    EXPECT_EQ(BrightestCue(h, cue), 0.0f);

    // The rule itself, for every row position.
    for (int id = 0; id <= last; ++id) {
        EXPECT_EQ(DangerCue::RowInDanger(id, last, true), id == last - 1) << id;
        EXPECT_FALSE(DangerCue::RowInDanger(id, last, false)) << id;
    }
}

TEST(PlayFeelScreens, TallPhoneHudAndBottomButtonsTakeUpTheSpareHeight) {
    for (const auto& [width, height] : {std::pair{444, 960}, std::pair{1080, 1920}}) {
        const auto where = ::testing::Message() << width << "x" << height;
        Harness::Options options;
        options.screenWidth = width;
        options.screenHeight = height;
        Harness h(options);
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        const Camera* camera = Camera::main();
        const float fieldTop = camera->WorldToScreenPoint({0.0f, PlayLayout::kTopY, 0.0f}).y;
        const float fieldBottom =
            camera->WorldToScreenPoint({0.0f, PlayLayout::kLauncherY - PlayLayout::kBallRadius, 0.0f}).y;

        // The top bar reaches the screen's top edge and ends above the field.
        const Rect bar = h.Find("HudCanvas/TopBar")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(bar.y + bar.height, static_cast<float>(height) - 1.0f) << where;
        EXPECT_GE(bar.y, fieldTop) << where;

        // The bottom buttons stay with the field, just under it, and leave little of the screen
        // below them.
        const Rect rocket = h.Find("HudCanvas/ButtonRocket")->GetComponent<RectTransform>()->ScreenRect();
        GameObject* back = h.Find("HudCanvas/BtnReturnBall");
        back->transform()->localScale(Vector3::one());
        const Rect recall = back->GetComponent<RectTransform>()->ScreenRect();
        for (const Rect& b : {rocket, recall}) {
            EXPECT_LE(b.y + b.height, fieldBottom) << where;
            EXPECT_LT(fieldBottom - (b.y + b.height), static_cast<float>(height) * 0.06f) << where;
            EXPECT_LT(b.y, static_cast<float>(height) * 0.06f) << where;
        }
        // On the tall phone the buttons are larger than on the screen the layout was drawn for.
        if (width == 444) {
            EXPECT_GT(rocket.width, 190.0f * static_cast<float>(width) / 1080.0f * 1.1f) << where;
        }
    }
}

}  // namespace
