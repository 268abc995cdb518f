// Writes what a new player sees at the moments that shape the first minutes of play, for looking
// at by eye: the guide line over a crowded field, the continue card after a skipped video, combo
// pictures at both edge columns, the ball count at both walls, the rocket's column picker, break
// effects after 0.6 s, a tap on an uncharged rocket, the danger row, a level-up on the result, the
// exit popup, the step from splash to title and a tall phone. Runs only when SALVO_FEEL_SHOTS
// names a folder; SALVO_FEEL_TAG (default "shot") ends every file name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "field/Block.h"
#include "field/BlockGroup.h"
#include "field/ButtonRocket.h"
#include "field/ComboEffect.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "harness/Harness.h"
#include "harness/ShotsTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "screens/CtrResult.h"
#include "screens/PlayFlow.h"
#include "shell/PlayManager.h"
#include "shell/PoolManager.h"

namespace {

class FeelShots : public ShotsTest {
protected:
    FeelShots() : ShotsTest("SALVO_FEEL_SHOTS", Suffix()) {}
    // "-<SALVO_FEEL_TAG>.png", "-shot.png" when the tag is unset.
    static std::string Suffix() {
        const char* tag = std::getenv("SALVO_FEEL_TAG");
        return std::string("-") + (tag && *tag ? tag : "shot") + ".png";
    }
    static Harness::Options Phone(int width = 540, int height = 960) {
        Harness::Options options;
        options.screenWidth = width;
        options.screenHeight = height;
        return options;
    }
    // A game some turns in: rows at anchors 1..rows with falling counts.
    static void Crowd(int rows, int firstCount) {
        CtrBlock* field = CtrBlock::instance();
        for (int row = 1; row <= rows; ++row) field->SpwanBlock(row, firstCount - row);
    }
};

TEST_F(FeelShots, Play) {
    Harness h(Phone());
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    Crowd(5, 30);
    Player* launcher = Player::instance();
    launcher->ballMaxCount = launcher->ballCount = 24;
    CtrUI::instance()->SetBallCount(24);
    h.Run(0.4f);
    PlayDriver::Aim(h, 20.0f);
    h.Run(0.1f);
    Shoot(h, "item-1");
    h.PointerUp(PlayDriver::ScreenPointAt(20.0f));
    h.Run(2.0f);
    CtrUI::instance()->Click_ReturnBall();
    ASSERT_TRUE(PlayDriver::WaitForAim(h));

    // Combo pictures of the two top tiers at the two edge columns, at rest after their pop.
    CtrGame* game = CtrGame::instance();
    const CtrPool* pools = CtrPool::instance();
    const float y = PlayLayout::RowY(3);
    int combo = 8;
    for (const float x : {PlayLayout::ColumnX(0), PlayLayout::ColumnX(PlayLayout::kColumns - 1)}) {
        game->comboCount = combo++;
        GameObject* label = PoolManager::Spawn(pools->pComboEffect, {x, y, 0.0f}, 0.0f);
        label->GetComponent<ComboEffect>()->SetCombo();
    }
    h.Run(ComboEffect::kPopSeconds + 0.05f);
    Shoot(h, "item-3");
    h.Run(1.5f);

    // Break effects 0.6 s after a break.
    std::vector<Block*> blocks = PlayDriver::OnField<Block>();
    for (size_t i = 0; i < blocks.size() && i < 4; ++i) blocks[i]->TakeDamage(blocks[i]->blockHealth);
    h.Run(0.6f);
    Shoot(h, "item-9");
    h.Run(1.0f);

    // A tap on the rocket while it charges, caught mid-feedback.
    ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
    h.Run(0.08f);
    Shoot(h, "item-10");
    h.Run(0.5f);
}

TEST_F(FeelShots, BallCountAtTheWalls) {
    for (const float side : {-1.0f, 1.0f}) {
        Harness h(Phone());
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        Player* launcher = Player::instance();
        launcher->ballMaxCount = launcher->ballCount = 120;
        CtrUI::instance()->SetBallCount(120);
        const float x = side * (PlayLayout::kFieldHalfWidth - 0.15f);
        launcher->SetNextPositionX(x);
        CtrUI::instance()->ShowBallCount(x, true);
        h.Run(0.3f);
        PlayDriver::Fire(h, side * 30.0f);
        h.Run(0.2f);
        Shoot(h, side < 0.0f ? "item-4-left" : "item-4-right");
    }
}

TEST_F(FeelShots, RocketPicker) {
    Harness h(Phone());
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    Crowd(3, 20);
    h.Run(0.4f);
    ButtonRocket* rocket = ButtonRocket::instance();
    rocket->Reload();
    h.Run(0.1f);
    ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
    h.Run(0.4f);
    GameObject* column = h.Find("HudCanvas/RocketArea/Column1");
    ASSERT_NE(column, nullptr);
    h.PointerDown(h.ScreenPointOf(column));
    h.Run(0.2f);
    Shoot(h, "item-8");
    h.PointerUp(h.ScreenPointOf(column));
    h.Run(0.5f);
}

TEST_F(FeelShots, ContinueAfterASkip) {
    Harness h(Phone());
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayFlow::LoseGame(h));
    h.Run(2.0f);
    h.Ads().SetNextOutcome(1);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    h.Run(8.0f);
    Shoot(h, "item-2");
}

TEST_F(FeelShots, DangerRow) {
    Harness h(Phone());
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    CtrBlock::instance()->SpwanBlock(PlayLayout::kRowAnchors - 2, 9);
    h.Run(0.45f);
    Shoot(h, "item-12");
}

TEST_F(FeelShots, ResultLevelUp) {
    Harness h(Phone());
    h.Prefs().SetInt("PlayerLevel", 1);
    PlayManager* manager = PlayManager::Instance();
    manager->score = 12345;
    manager->turn = 60;
    manager->countLuckyBonus = 2;
    manager->countAllClear = 1;
    manager->countBreakeBrick = 120;
    h.LoadScene("4_Result");
    h.Run(1.5f);
    Shoot(h, "item-6");
    ASSERT_TRUE(h.RunUntil(
        [] {
            const CtrResult* r = FindObjectOfType<CtrResult>(true);
            return r && r->levelupText && r->levelupText->color.a > 0.5f;
        },
        10.0f));
    h.Run(0.15f);
    Shoot(h, "item-13");
}

TEST_F(FeelShots, ExitPopup) {
    Harness h(Phone());
    h.LoadScene("2_Home");
    h.Run(0.5f);
    h.PressBack();
    h.Run(0.8f);
    Shoot(h, "item-11");
}

TEST_F(FeelShots, SplashToTitle) {
    Harness h(Phone());
    // The title leaves when the sign-in answers: as with a window, half a second later.
    GameServices::Script().SetAuthenticateDelay(0.5f);
    h.LoadScene("0_Splash");
    for (int i = 0; h.elapsed() < 3.1; ++i) h.Frame();
    for (int i = 0; i < 8; ++i) {
        Shoot(h, "item-7-frame" + std::to_string(i));
        h.Run(0.05f);
    }
    h.Run(2.5f);
    Shoot(h, "item-7-home");
}

TEST_F(FeelShots, TallPhone) {
    Harness h(Phone(444, 960));
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    Crowd(4, 20);
    h.Run(0.4f);
    Shoot(h, "item-14");
}

}  // namespace
