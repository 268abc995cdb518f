/*
 * Holds the rows on the field and carries out their descent each turn. NextTurn starts a coroutine
 * that moves the rows, settles them, returns them to the physics world, spawns the next row and
 * then tells CtrGame to open the turn. Before a row is built, SpwanBlock loads rowRandom_ with
 * that turn's generator, and ShuffleSlot draws from it. The order of blockGroups matters: new rows
 * go to the back, and a continue removes from the front.
 */
#include "field/CtrBlock.h"

#include <algorithm>
#include <string>

#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/CtrUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "profile/Comfort.h"
#include "services/SceneInstance.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PoolManager.h"

CtrBlock* CtrBlock::instance() { return SceneInstance(_instance); }

void CtrBlock::Awake() {
    _instance = this;
    Comfort::Listen(this, [this] { ShowPalette(); });
    blockGroups.reserve(transfomY.size() + 1);
    shuffleBuffer_.reserve(firstTransform.size());
}

void CtrBlock::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    Comfort::StopListening(this);
    ForgetSceneInstance(_instance, this);
}

void CtrBlock::SpwanBlock(int numY, int health) {
    if (transfomY.empty()) {
        Debug::LogWarning("CtrBlock has no row positions: no row spawned.");
        return;
    }
    if (numY < 0 || numY >= static_cast<int>(transfomY.size())) {
        Debug::LogWarning("Row position " + std::to_string(numY) + " is outside the " +
                          std::to_string(transfomY.size()) + " row positions; the row starts on the spawn line.");
        numY = 0;
    }
    CtrPool* pools = CtrPool::instance();
    if (!pools) {
        Debug::LogError("CtrBlock found no CtrPool: no row spawned.");
        return;
    }
    GameObject* row = PoolManager::Spawn(pools->pBlockGroups, transfomY[static_cast<size_t>(numY)]->position(), 0.0f);
    if (!row) return;
    BlockGroup* group = row->GetComponent<BlockGroup>();
    if (!group) {
        Debug::LogError("Row template " + row->name + " has no BlockGroup.");
        PoolManager::Despawn(row);
        return;
    }
    blockGroups.push_back(group);
    // Must precede SetBlockGroup, because the row's draws come from this generator. Without a
    // controller, the draws carry on from the previous row's state.
    if (const CtrGame* game = CtrGame::instance()) rowRandom_ = game->RowRandom(game->turnCount);
    group->SetBlockGroup(numY, health);
}

void CtrBlock::NextTurn(float time) {
    SoundManager::Play(SoundList::sound_play_sfx_block_down);
    StartCoroutine(NextTurnCo(time));
}

Routine CtrBlock::NextTurnCo(float time) {
    for (size_t i = 0; i < blockGroups.size(); ++i) blockGroups[i]->Move(time);
    co_await WaitForSeconds(time);
    // The moves end with this wait; finishing them here makes every arrival (and a game over)
    // land before the new turn opens, whatever order the frame runs them in.
    for (int i = static_cast<int>(blockGroups.size()) - 1; i >= 0; --i) {
        // Finishing a move may shorten the list. With five rows, if finishing index 4 removes two,
        // index 3 is now past the end and is skipped, and the loop goes on at 2.
        if (i >= static_cast<int>(blockGroups.size())) continue;
        KillTweens(blockGroups[static_cast<size_t>(i)]->transform(), true);
    }
    // Back into the physics world where they stand now, oldest first, whatever the frames were.
    for (BlockGroup* group : blockGroups) group->SetInWorld(true);
    CtrGame* game = CtrGame::instance();
    if (!game) co_return;
    // CtrGame::NextTurn has already raised turnCount, so the row opening turn 7 gets count 7 and
    // turn 7's draws. Spawning after the descent keeps the new row out of that move.
    SpwanBlock(0, game->turnCount);
    // Comes last because it unlocks input, and the new row must be standing by then.
    game->NextTurnMoveEnd();
}

void CtrBlock::DestroyContinueBlock() {
    SoundManager::Play(SoundList::sound_play_sfx_revival);
    // Takes the front row each time, the oldest one; a field with fewer than four rows simply ends
    // the loop early.
    for (int i = 0; i < 4 && !blockGroups.empty(); ++i) blockGroups.front()->Destory(true);
}

// Looks at what the rows hold, not at how many there are: emptied rows still listed do not prevent
// an all clear, and neither does an empty list.
void CtrBlock::CheckAllClear() {
    for (const BlockGroup* group : blockGroups)
        if (!group->blockBases.empty()) return;
    if (CtrUI* ui = CtrUI::instance()) ui->AllClear();
}

void CtrBlock::ShuffleSlot() {
    // From the slots left to right (bottom to top at the same x), not from the order the last
    // row left: a row's layout then comes from its own draws alone.
    std::stable_sort(firstTransform.begin(), firstTransform.end(), [](const Transform* a, const Transform* b) {
        const Vector3 p = a->position();
        const Vector3 q = b->position();
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    shuffleBuffer_.clear();
    while (!firstTransform.empty()) {
        // Each pass moves one remaining slot to the buffer. From A, B, C, the draws 2, 0, 0 give
        // C, A, B.
        const int index = RowDraws().Range(0, static_cast<int>(firstTransform.size()));
        shuffleBuffer_.push_back(firstTransform[static_cast<size_t>(index)]);
        firstTransform.erase(firstTransform.begin() + index);
    }
    // Leaves the buffer empty but with storage for the next row.
    firstTransform.swap(shuffleBuffer_);
}

Sprite* CtrBlock::BlockSprite(int index) const {
    if (blockSprites.empty()) {
        Debug::LogWarning("CtrBlock has no block pictures.");
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(blockSprites.size())) {
        Debug::LogWarning("Block picture " + std::to_string(index) + " is outside the " +
                          std::to_string(blockSprites.size()) + " block pictures; using picture 0.");
        index = 0;
    }
    // The safe palette counts only when it has as many pictures as the normal one, so the index
    // checked above fits either.
    const bool safe = Comfort::On(ComfortSetting::Colour) && blockSpritesSafe.size() == blockSprites.size();
    return (safe ? blockSpritesSafe : blockSprites)[static_cast<size_t>(index)];
}

void CtrBlock::ShowPalette() {
    for (BlockGroup* row : blockGroups)
        for (BlockBase* block : row->blockBases) block->ShowPalette();
}
