/*
 * Takes the rocket through its whole life on a play board: charging turn by turn, arming, launch,
 * flight and return to the pool. Reload makes it ready at once, Click_Rocket arms it and opens the
 * column picker, and then Click_Rocket_Area launches into a column or Cancel goes back to ready.
 * The tests call these methods directly or tap the HUD, and let game time pass with h.Run. The
 * board's lock, the counters of Manager and Game, and the pool's active list show what each step
 * did.
 */
#include <vector>

#include "PlayBoardFixture.h"
#include "field/PlayDriver.h"
#include "field/Player.h"
#include "field/Roket.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

// A new game starts in turn 1 and each empty turn adds one point. After 24 of them it is turn 25
// with 24 points, still one short; the 25th opens turn 26 and fills the charge.
TEST_F(PlayBoardTest, RocketLightsWhenTurn26OpensAndRechargesAfterALaunch) {
    for (int i = 0; i < 24; ++i) EmptyTurn();
    EXPECT_FALSE(Rocket()->isRocketReady);
    EXPECT_FLOAT_EQ(Rocket()->ReloadCount(), 24.0f);
    EXPECT_EQ(SoundCount("sound_rocket_sfx_cool"), 0);
    EmptyTurn();
    EXPECT_EQ(Game()->turnCount, 26);
    EXPECT_TRUE(Rocket()->isRocketReady);
    // The cue sounds once, at the moment the charge fills.
    EXPECT_EQ(SoundCount("sound_rocket_sfx_cool"), 1);

    // No points are added while the rocket is ready.
    EmptyTurn();
    EXPECT_FLOAT_EQ(Rocket()->ReloadCount(), 25.0f);

    Rocket()->Click_Rocket();
    Rocket()->Click_Rocket_Area(3);
    // A launch empties the charge, so the full 25 turns are needed again; the loop below stops one
    // short to show it.
    EXPECT_FLOAT_EQ(Rocket()->ReloadCount(), 0.0f);
    for (int i = 0; i < 24; ++i) EmptyTurn();
    EXPECT_FALSE(Rocket()->isRocketReady);
    EmptyTurn();
    EXPECT_TRUE(Rocket()->isRocketReady);
}

// Checks the two conditions apart: first an open turn without a ready rocket, then a ready rocket
// in a locked turn. A refused click must also leave the rocket ready.
TEST_F(PlayBoardTest, ArmingNeedsAReadyRocketAndAnOpenTurn) {
    ButtonRocket* rocket = Rocket();
    rocket->Click_Rocket();
    EXPECT_FALSE(rocket->rocketArea->activeSelf());

    rocket->Reload();
    Game()->IsLock(true);
    rocket->Click_Rocket();
    EXPECT_FALSE(rocket->rocketArea->activeSelf());
    EXPECT_TRUE(rocket->isRocketReady);
    Game()->IsLock(false);
}

TEST_F(PlayBoardTest, CancelKeepsTheRocketReady) {
    ButtonRocket* rocket = Rocket();
    rocket->Reload();
    // Counting starts afresh after Reload, so the zero at the end shows that Cancel does not play
    // the charged cue again.
    h.ClearSounds();
    rocket->Click_Rocket();
    // An armed rocket no longer counts as ready. Its button and the player make way for the picker
    // and the close button, and Cancel has to undo all of this.
    EXPECT_FALSE(rocket->isRocketReady);
    EXPECT_TRUE(rocket->rocketArea->activeSelf());
    EXPECT_TRUE(rocket->buttonClose->activeSelf());
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    EXPECT_FALSE(Player::instance()->gameObject()->activeSelf());
    EXPECT_EQ(SoundCount("sound_rocket_sfx_ready"), 1);

    rocket->Cancel();
    EXPECT_TRUE(rocket->isRocketReady);
    EXPECT_FLOAT_EQ(rocket->ReloadCount(), rocket->ReloadMaxCount());
    EXPECT_FALSE(rocket->rocketArea->activeSelf());
    EXPECT_FALSE(rocket->buttonClose->activeSelf());
    EXPECT_TRUE(rocket->gameObject()->activeSelf());
    EXPECT_TRUE(Player::instance()->gameObject()->activeSelf());
    EXPECT_EQ(SoundCount("sound_rocket_sfx_cool"), 0);
}

TEST_F(PlayBoardTest, RocketClearsItsColumnWithoutComboScoreOrAllClear) {
    struct Case {
        const char* what;
        // When true, the launch leaves the field empty, which must still not count as an all
        // clear.
        bool onlyItsColumn;  // everything outside the rocket's column removed first
    };
    const Case cases[] = {{"other columns stay", false}, {"the rocket empties the field", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Restart());
        // Two more rows give the rocket's column and its neighbours something to hold.
        Advance();
        Advance();
        int column = -1;
        // The last brick of the last row wins, as the loop runs to its end. The assertion below
        // stops the test if that row holds only balls.
        for (const BlockBase* block : Field()->blockGroups.back()->blockBases)
            if (!block->isBall) column = Column(block->transform()->position().x);
        ASSERT_GE(column, 0);

        std::vector<BlockBase*> inColumn;
        std::vector<BlockBase*> elsewhere;
        for (BlockGroup* row : Field()->blockGroups) {
            // Walks a copy of the row, since Destory may take the block out of the list being
            // walked.
            for (BlockBase* block : std::vector<BlockBase*>(row->blockBases)) {
                // Balls never count as the rocket's own, even in its column. In the first case
                // they land in elsewhere and must outlast the flight.
                const bool mine = !block->isBall && Column(block->transform()->position().x) == column;
                if (mine)
                    inColumn.push_back(block);
                else if (c.onlyItsColumn)
                    block->Destory();
                else
                    elsewhere.push_back(block);
            }
        }
        // Read after the setup has destroyed its blocks, so that only the rocket's work shows in
        // the differences.
        const int broken = Manager()->countBreakeBrick;
        const int clears = Manager()->countAllClear;
        const int score = Manager()->score;

        Rocket()->Reload();
        Rocket()->Click_Rocket();
        Rocket()->Click_Rocket_Area(column);
        EXPECT_FALSE(Rocket()->rocketArea->activeSelf());
        ASSERT_EQ(RocketPool()->active.size(), 1u);
        GameObject* flying = RocketPool()->active.front();
        h.Run(1.5f);

        for (const BlockBase* block : inColumn) EXPECT_TRUE(block->isDestory);
        for (const BlockBase* block : elsewhere) EXPECT_FALSE(block->isDestory);
        // Bricks hit by the rocket do count as broken, although they bring no combo, turn score or
        // total score.
        EXPECT_EQ(Manager()->countBreakeBrick, broken + static_cast<int>(inColumn.size()));
        EXPECT_EQ(Game()->comboCount, 0);
        EXPECT_EQ(Game()->turnScore, 0);
        EXPECT_EQ(Manager()->countAllClear, clears);
        EXPECT_EQ(Manager()->score, score);

        // Brings the flight to 2.8 seconds, with the rocket still out; 0.3 more and it must be
        // back in the pool.
        h.Run(1.3f);
        EXPECT_TRUE(flying->activeSelf());
        h.Run(0.3f);
        EXPECT_FALSE(flying->activeSelf());
        EXPECT_TRUE(RocketPool()->active.empty());
        EXPECT_TRUE(flying->GetComponent<Roket>()->isDestory);
    }
}

// A launch during a flight adds no rocket. Once the first has landed, the next launch must take
// the same pooled object again.
TEST_F(PlayBoardTest, OnlyOneRocketFliesAtATime) {
    Rocket()->Reload();
    Rocket()->Click_Rocket();
    Rocket()->Click_Rocket_Area(0);
    GameObject* first = RocketPool()->active.front();
    Rocket()->Reload();
    Rocket()->Click_Rocket();
    Rocket()->Click_Rocket_Area(6);
    // No second rocket, and the panel still closes.
    EXPECT_EQ(RocketPool()->active.size(), 1u);
    EXPECT_FALSE(Rocket()->rocketArea->activeSelf());
    // Just longer than a flight, which is over by 3.1 seconds.
    h.Run(3.2f);
    Rocket()->Reload();
    Rocket()->Click_Rocket();
    Rocket()->Click_Rocket_Area(2);
    ASSERT_EQ(RocketPool()->active.size(), 1u);
    EXPECT_EQ(RocketPool()->active.front(), first);
    // The field starts at x -3.15 and a column is 0.9 wide, so the middle of column 2 is -3.15 +
    // 0.9 * 2.5 = -0.9. This also shows that the reused rocket was moved from column 0.
    EXPECT_NEAR(first->transform()->position().x, -3.15f + 0.9f * 2.5f, 1e-3f);
}

TEST_F(PlayBoardTest, ColumnThatIndexesNothingKeepsTheRocketArmed) {
    Rocket()->Reload();
    Rocket()->Click_Rocket();
    // Columns run from 0 to 6, so 7 is the first past the end. The picker stays open, and Cancel
    // can still give the rocket back.
    Rocket()->Click_Rocket_Area(7);
    EXPECT_TRUE(h.Logged("Rocket column 7 is not one of the 7 launch columns; the rocket stays armed."));
    EXPECT_TRUE(Rocket()->rocketArea->activeSelf());
    EXPECT_TRUE(RocketPool()->active.empty());
    Rocket()->Cancel();
    EXPECT_TRUE(Rocket()->isRocketReady);
}

// However the rocket became ready, the button shows the whole coloured face, the ready ring and
// the opaque icon.
TEST_F(PlayBoardTest, AReadyRocketLooksReadyHoweverItBecameReady) {
    struct Case {
        const char* how;
        int savedTurn;  // 0: a new game
        int emptyTurns;
        bool armAndCancel;
    };
    // A game resumed at turn 25 must be ready at once, while one played from turn 1 has to finish
    // that turn first.
    const Case cases[] = {
        {"resumed at turn 25", 25, 0, false},
        {"resumed at turn 30", 30, 0, false},
        {"charged over 25 turns", 0, 25, false},
        {"resumed at turn 40, armed and cancelled", 40, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.savedTurn > 0) {
            // The saved values and the flag must be in place before Restart, which starts the
            // board from them.
            h.Prefs().SetInt("Save_Turn", c.savedTurn);
            h.Prefs().SetInt("Save_Score", 100);
            Manager()->isSaveGameStart = true;
        }
        ASSERT_NO_FATAL_FAILURE(Restart());
        for (int i = 0; i < c.emptyTurns; ++i) ASSERT_NO_FATAL_FAILURE(EmptyTurn());
        if (c.armAndCancel) {
            Rocket()->Click_Rocket();
            h.Run(0.3f);
            Rocket()->Cancel();
        }
        // Gives the button time to settle before its look is read.
        h.Run(0.3f);
        ButtonRocket* rocket = Rocket();
        ASSERT_TRUE(rocket->isRocketReady);
        EXPECT_FLOAT_EQ(rocket->rocketFiilAmount->fillAmount, 1.0f);
        EXPECT_TRUE(rocket->rocketFiilAmount->transform()->GetChild(0)->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(rocket->imageRocket->color.a, 1.0f);
    }
}

// While the column picker is up the launcher is hidden; a press on the field below the picker
// must not fire it, or the volley never leaves and play stays locked after the rocket lands.
TEST_F(PlayBoardTest, APressBelowTheColumnPickerLeavesPlayOpen) {
    ButtonRocket* rocket = Rocket();
    rocket->Reload();
    // Taps through the HUD, so the press takes the same way as a player's.
    ASSERT_TRUE(h.Tap("HudCanvas/ButtonRocket"));
    ASSERT_TRUE(rocket->rocketArea->activeSelf());

    const Vector2 belowPicker{270.0f, 60.0f};
    // Press, drag and release each get a frame of their own, as a real aiming gesture would.
    h.PointerDown(belowPicker);
    h.Frame();
    h.PointerDrag({300.0f, 70.0f});
    h.Frame();
    h.PointerUp({300.0f, 70.0f});
    h.Frame();
    // A shot would have locked the turn and put balls into play; neither may happen.
    EXPECT_FALSE(Game()->IsLock());
    EXPECT_TRUE(Player::instance()->activeBall.empty());

    ASSERT_TRUE(h.Tap("HudCanvas/RocketArea/Column3"));
    EXPECT_FALSE(rocket->rocketArea->activeSelf());
    // Longer than the flight, so the lock is read after the rocket has landed.
    h.Run(3.5f);
    ASSERT_FALSE(Game()->IsLock());
    // The next press on the field aims and fires as usual.
    const int turn = Game()->turnCount;
    PlayDriver::Fire(h, 20.0f);
    EXPECT_TRUE(Game()->IsLock());
    // The volley has to return and open the next turn within the limit, which proves that play was
    // not left stuck.
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 30.0f));
    EXPECT_EQ(Game()->turnCount, turn + 1);
}
