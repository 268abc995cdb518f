/*
 * Sets up a long-running volley by replacing the field's rows with freshly spawned ones, and by
 * turning the floor from a trigger that catches balls into a surface they collide with.
 */
#include "autoplay/BenchField.h"

#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/CtrPool.h"
#include "field/PlayLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "shell/PoolManager.h"

int FillBenchField(int rows, int health) {
    CtrBlock* field = CtrBlock::instance();
    const CtrPool* pools = CtrPool::instance();
    // Returns before anything is cleared, so a missing field or pool set leaves the rows
    // untouched.
    if (!field || !pools) return 0;
    while (!field->blockGroups.empty()) field->blockGroups.front()->Destory(true);
    int blocks = 0;
    for (int row = 0; row < rows; ++row) {
        GameObject* groupObject = PoolManager::Spawn(pools->pBlockGroups, {0.0f, PlayLayout::RowY(row), 0.0f});
        auto* group = groupObject->GetComponent<BlockGroup>();
        group->id = row;
        field->blockGroups.push_back(group);
        for (int column = 0; column < PlayLayout::kColumns; ++column)
            if (group->AddBlock(pools->pBlockDefault, {PlayLayout::ColumnX(column), PlayLayout::RowY(row), 0.0f},
                                health))
                ++blocks;
    }
    return blocks;
}

bool CloseFloor() {
    GameObject* floor = FindObject("Field/InTrigger");
    Collider2D* collider = floor ? floor->GetComponent<Collider2D>() : nullptr;
    if (!collider) return false;
    // Ball lands only from its trigger callbacks, so a solid floor gives it collisions and it
    // keeps flying.
    collider->isTrigger(false);
    return true;
}
