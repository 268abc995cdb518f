#include "field/BlockGroup.h"

#include <algorithm>
#include <string>

#include "field/BlockBase.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collider2D.h"
#include "shell/PoolManager.h"

namespace {

// Rows of one band of turns: the count starts at firstCount and grows by one for every bound
// the roll exceeds (bounds are inclusive).
struct CountBand {
    int lastTurn;
    int firstCount;
    int boundCount;
    int bounds[4];
};

constexpr CountBand kBands[] = {
    {10, 2, 2, {20, 50}},    {20, 2, 3, {5, 35, 75}}, {30, 3, 3, {25, 60, 85}}, {40, 3, 3, {10, 40, 75}},
    {50, 3, 3, {5, 35, 75}}, {60, 4, 2, {30, 70}},    {70, 4, 2, {25, 65}},     {90, 4, 2, {20, 60}},
    {100, 4, 2, {15, 55}},   {200, 5, 1, {40}},       {300, 5, 1, {30}},
};

}  // namespace

void BlockGroup::SetBlockGroup(int num, int health) {
    id = num;
    CtrBlock* field = CtrBlock::instance();
    CtrPool* pools = CtrPool::instance();
    if (!field || !pools) return;
    field->ShuffleSlot();
    const int count = GetBlockCount();
    const int slots = static_cast<int>(field->firstTransform.size());
    for (int i = 0; i < slots && i < count; ++i) {
        const Template* source = i == 0 ? pools->pBlockAddBall : pools->pBlockDefault;
        AddBlock(source, field->firstTransform[static_cast<size_t>(i)]->position(), health);
    }
}

BlockBase* BlockGroup::AddBlock(const Template* source, Vector3 at, int health) {
    GameObject* object = PoolManager::Spawn(source, Vector3{}, 0.0f);
    if (!object) return nullptr;
    blockBase = object->GetComponent<BlockBase>();
    if (!blockBase) {
        Debug::LogError("Block template " + object->name + " has no BlockBase.");
        PoolManager::Despawn(object);
        return nullptr;
    }
    blockBase->Reset();
    // A copy that left with a row taken away mid-move comes back out of the world.
    if (auto* collider = object->GetComponent<Collider2D>()) collider->enabled(true);
    object->transform()->SetParent(transform(), true);
    blockBases.push_back(blockBase);
    object->transform()->position(at);
    blockBase->blockGroup = this;
    blockBase->SetData(health);
    return blockBase;
}

int BlockGroup::GetBlockCount() {
    const CtrGame* game = CtrGame::instance();
    const int turn = game ? game->turnCount : 1;
    CtrBlock* field = CtrBlock::instance();
    return GetBlockCount(turn, field ? field->RowDraws().Range(0, 100) : 0);
}

int BlockGroup::GetBlockCount(int turn, int r) {
    for (const CountBand& band : kBands) {
        if (turn > band.lastTurn) continue;
        int* per[] = {&per1, &per2, &per3, &per4};
        int count = band.firstCount;
        for (int i = 0; i < band.boundCount; ++i) {
            *per[i] = band.bounds[i];
            if (r > band.bounds[i]) ++count;
        }
        return count;
    }
    return 6;
}

void BlockGroup::Move(float time) {
    CtrBlock* field = CtrBlock::instance();
    if (!field || field->transfomY.empty()) return;
    const int last = static_cast<int>(field->transfomY.size()) - 1;
    id += 1;
    if (id < 0 || id > last) {
        Debug::LogWarning("Row position " + std::to_string(id) + " is outside the " + std::to_string(last + 1) +
                          " row positions; the row goes to the removal line.");
        id = last;
    }
    // The physics world would see the places in between, one per physics step, and those
    // depend on the frame rate; the order it keeps its contacts in (and so how a ball leaves a
    // corner of two blocks) follows them. Out of the world, the row just reappears where it ends.
    SetInWorld(false);
    TweenMove(transform(), field->transfomY[static_cast<size_t>(id)]->position(), time)
        .SetPhysics()
        .SetEase(Ease::InOutSine)
        .OnComplete([this, last] {
            if (id >= last) Destory(false);
        });
}

void BlockGroup::SetInWorld(bool inWorld) {
    for (BlockBase* block : blockBases)
        if (auto* collider = block ? block->GetComponent<Collider2D>() : nullptr) collider->enabled(inWorld);
}

void BlockGroup::Destory(bool isContinue) {
    const int n = static_cast<int>(blockBases.size());
    for (int i = 0; i < n && !blockBases.empty(); ++i) {
        BlockBase* block = blockBases.front();
        block->Destory();
        // A block that was already destroyed does not take itself out of the row.
        if (!blockBases.empty() && blockBases.front() == block) blockBases.erase(blockBases.begin());
    }
    if (n >= 1 && !isContinue) {
        if (CtrGame* game = CtrGame::instance()) game->GameOver();
    }
    blockBases.clear();
    if (CtrBlock* field = CtrBlock::instance()) std::erase(field->blockGroups, this);
    KillTweens(transform());
    PoolManager::Despawn(gameObject());
}
