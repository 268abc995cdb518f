#pragma once
// One row of the field. Its blocks are its children and move down with it.

#include <vector>

#include "platform/core/Component.h"

#include "platform/core/Math.h"

class BlockBase;
class Template;

class BlockGroup : public Component {
public:
    // Blocks still in the row (unbroken numbered blocks, uncollected pickups), in placement order.
    std::vector<BlockBase*> blockBases;
    // Index into CtrBlock::transfomY of the row's current (or target) position.
    int id = 0;
    // The block placed last while the row was built.
    BlockBase* blockBase = nullptr;
    // Inclusive upper bounds of the count band used for this row (kept for inspection only).
    int per1 = 0;
    int per2 = 0;
    int per3 = 0;
    int per4 = 0;
    int per5 = 0;

    // Builds the row at row position num: one pickup and numbered blocks with count health.
    void SetBlockGroup(int num, int health);
    // Places a block of source at world position at with health hits as the row's newest;
    // null when it cannot be spawned or has no BlockBase.
    BlockBase* AddBlock(const Template* source, Vector3 at, int health);
    // How many objects the row gets at the game's current turn (pickup included), rolled from
    // the field's row draws.
    int GetBlockCount();
    // How many objects a row gets at turn for a roll r in 0..99; records the band bounds.
    int GetBlockCount(int turn, int r);
    // Moves the row one position down over time seconds, out of the physics world (the field
    // puts it back when every row has arrived); removes it on the removal line.
    void Move(float time);
    // Takes the colliders of what the row holds out of the physics world (false) or back in.
    void SetInWorld(bool inWorld);
    // Takes the row and all it holds away; ends the game when it held anything and isContinue is false.
    void Destory(bool isContinue);
};
