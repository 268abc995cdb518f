#pragma once
// The block field: row anchors from the spawn line down to the removal line, the block slots
// of the spawn line, and the rows on the field. Spawns a row per turn and moves the rows down.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Pcg32.h"
#include "platform/core/RandomDraws.h"
#include "platform/core/Routine.h"

class BlockGroup;
class Sprite;
class Transform;

class CtrBlock : public Component {
public:
    // Row positions: index 0 is the spawn line, the last index the removal line.
    std::vector<Transform*> transfomY;
    // Block slots along the spawn line; shuffled before each row is built.
    std::vector<Transform*> firstTransform;
    // Rows on the field, oldest (lowest) first.
    std::vector<BlockGroup*> blockGroups;
    // Block pictures, picked by turn and remaining count; the same steps in the colour-safe palette.
    std::vector<Sprite*> blockSprites;
    std::vector<Sprite*> blockSpritesSafe;

    // The scene's CtrBlock (looked up on first use and cached), or null.
    static CtrBlock* instance();

    void Awake() override;
    void OnDestroy() override;

    // Places a row at row position numY whose blocks all carry the count health; the row draws
    // from the generator of the game's running turn (CtrGame::RowRandom).
    void SpwanBlock(int numY, int health);
    // Moves every row one position down over time seconds, then spawns the next row.
    void NextTurn(float time);
    // The timed part of NextTurn.
    Routine NextTurnCo(float time);
    // Removes the four lowest rows without ending the game (a continue).
    void DestroyContinueBlock();
    // Reports an all clear to the HUD when no row holds anything.
    void CheckAllClear();
    // Replaces firstTransform by a random permutation of itself, drawn from the row draws.
    void ShuffleSlot();
    // The draws of the row being built (the slot order, then its block count).
    RandomDraws RowDraws() { return RandomDraws(rowRandom_, true); }

    // The picture at index of the palette in force; an index outside blockSprites logs a warning
    // and gives picture 0 (null when empty).
    Sprite* BlockSprite(int index) const;
    // Every block and pickup on the field takes the palette in force (at once, when it changes).
    void ShowPalette();

private:
    static inline CtrBlock* _instance = nullptr;
    std::vector<Transform*> shuffleBuffer_;
    Pcg32 rowRandom_{0, 0};
};
