#pragma once
// The real play scene on the harness, with helpers that reach into the field.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/ButtonRocket.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "harness/Harness.h"
#include "shell/PlayManager.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"

class PlayBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("3_Play");
        ASSERT_TRUE(h.RunUntil([] { return Game() && Game()->isStart; }, 3.0f));
        ASSERT_EQ(Field()->blockGroups.size(), 1u);
    }

    // A fresh game in a fresh play scene. Loading the scene that is already active swaps it at
    // the end of the next frame, so one frame runs before anything of the new scene is read.
    void Restart() {
        h.LoadScene("3_Play");
        h.Frame();
        ASSERT_TRUE(h.RunUntil([] { return Game() && Game()->isStart && !Field()->blockGroups.empty(); }, 3.0f));
        ASSERT_EQ(Field()->blockGroups.size(), 1u);
    }

    static CtrGame* Game() { return CtrGame::instance(); }
    static CtrBlock* Field() { return CtrBlock::instance(); }
    static ButtonRocket* Rocket() { return ButtonRocket::instance(); }
    static PlayManager* Manager() { return PlayManager::Instance(); }

    // Destroys what a row holds; the pickup stays when keepPickup is set.
    static void Clear(BlockGroup* row, bool keepPickup = false) {
        std::vector<BlockBase*> held = row->blockBases;
        for (BlockBase* block : held)
            if (!(keepPickup && block->isBall)) block->Destory();
    }
    static void ClearAllBut(const BlockGroup* keep) {
        for (BlockGroup* row : std::vector<BlockGroup*>(Field()->blockGroups))
            if (row != keep) Clear(row);
    }
    // One advance of the field (move, new row, turn opening), as the turn loop asks for it.
    void Advance() {
        Field()->NextTurn(0.2f);
        h.Run(0.5f);
    }
    // One whole turn change of the play controller, on an empty field.
    void EmptyTurn() {
        ClearAllBut(nullptr);
        Game()->NextTurn();
        ASSERT_TRUE(h.RunUntil([] { return !Game()->IsLock(); }, 2.0f));
    }
    int SoundCount(std::string_view clip) const { return h.PlayCount(clip); }
    static int Column(float x) { return static_cast<int>(std::lround((x + 3.15f) / 0.9f - 0.5f)); }
    static Pool* RocketPool() { return PoolManager::FindPool(CtrPool::instance()->pRoket); }

    Harness h;
};
