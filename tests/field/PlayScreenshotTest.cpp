// Writes what a player sees at three moments of a game, for looking at by eye: the aiming state,
// a volley in full flight, and the tenth break of a turn with its lucky banner. Runs only when SALVO_PLAY_SHOTS names a folder for the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "field/Block.h"
#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/Player.h"
#include "harness/Harness.h"

namespace {

TEST(PlayScreenshots, AimingAndMidVolley) {
    const char* folder = std::getenv("SALVO_PLAY_SHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "set SALVO_PLAY_SHOTS to a folder to write the pictures";
    const std::filesystem::path out(folder);
    std::filesystem::create_directories(out);

    Harness h;
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    // A game some turns in: several rows, a full launcher.
    CtrBlock* field = CtrBlock::instance();
    for (int row = 1; row <= 4; ++row) field->SpwanBlock(row, 6 - row);
    Player* launcher = Player::instance();
    launcher->ballMaxCount = launcher->ballCount = 36;
    CtrUI* ui = CtrUI::instance();
    ui->SetBallCount(36);
    ui->SetTurn(5);
    h.Run(0.3f);

    const float angle = 28.0f;
    PlayDriver::Aim(h, angle);
    h.Run(0.1f);
    EXPECT_TRUE(h.Screenshot(out / "play_aiming.png"));

    h.PointerUp(PlayDriver::ScreenPointAt(angle));
    h.Run(1.1f);
    EXPECT_GT(launcher->activeBall.size(), 10u);
    EXPECT_TRUE(h.Screenshot(out / "play_volley.png"));

    // The tenth break of the turn: the top combo picture and the lucky banner.
    for (BlockGroup* row : std::vector<BlockGroup*>(field->blockGroups))
        for (BlockBase* block : std::vector<BlockBase*>(row->blockBases))
            if (auto* numbered = dynamic_cast<Block*>(block); numbered && CtrGame::instance()->comboCount < 10)
                numbered->TakeDamage(numbered->blockHealth);
    EXPECT_EQ(CtrGame::instance()->comboCount, 10);
    h.Run(0.25f);
    EXPECT_TRUE(h.Screenshot(out / "play_lucky.png"));
}

}  // namespace
