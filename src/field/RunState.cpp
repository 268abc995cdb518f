/*
 * Takes a snapshot of the play scene and flattens it to bytes whose hash can be compared between
 * two plays. Capture reads the scene's singletons and walks the rows, Bytes writes the numbers in
 * a fixed order, and Hash digests them. Changing that order or a number's width changes the hash
 * of an unchanged state.
 */
#include "field/RunState.h"

#include <algorithm>
#include <cmath>

#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/ButtonRocket.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/RunRecord.h"
#include "platform/core/Transform.h"
#include "shell/PlayManager.h"

namespace {

void Put(std::string& out, int value) {
    // Unsigned bits make the shifts the same for negative values: 258 gives 02 01 00 00, and -1
    // gives ff ff ff ff.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

}  // namespace

int RunState::ColumnAt(float x) {
    // Floor, as a bare cast rounds towards zero and would put a point just left of the field in
    // column 0, not -1.
    return static_cast<int>(std::floor((x + PlayLayout::kFieldHalfWidth) / PlayLayout::kCell));
}

RunState RunState::Capture() {
    RunState state;
    if (const CtrGame* game = CtrGame::instance()) state.turn = game->turnCount;
    if (const PlayManager* manager = PlayManager::Existing()) state.score = manager->score;
    if (const Player* player = Player::instance()) state.balls = player->ballMaxCount;
    if (const ButtonRocket* rocket = ButtonRocket::instance())
        state.rocketCharge = static_cast<int>(rocket->reloadCount);
    const CtrBlock* field = CtrBlock::instance();
    if (!field) return state;
    for (const BlockGroup* group : field->blockGroups) {
        if (!group) continue;
        Row row;
        row.position = group->id;
        for (const BlockBase* block : group->blockBases)
            if (block && !block->isDestory)
                row.blocks.push_back({ColumnAt(block->transform()->position().x), block->isBall, block->blockHealth});
        // Sorting keeps the order in which a group holds its blocks out of the bytes; in a shared
        // column the block precedes the pickup.
        std::sort(row.blocks.begin(), row.blocks.end(), [](const Block& a, const Block& b) {
            if (a.column != b.column) return a.column < b.column;
            return a.pickup < b.pickup;
        });
        state.rows.push_back(std::move(row));
    }
    return state;
}

std::string RunState::Bytes() const {
    std::string out;
    Put(out, turn);
    Put(out, score);
    Put(out, balls);
    Put(out, rocketCharge);
    Put(out, static_cast<int>(rows.size()));
    for (const Row& row : rows) {
        Put(out, row.position);
        // The count marks where a row's blocks end and the next row begins.
        Put(out, static_cast<int>(row.blocks.size()));
        for (const Block& block : row.blocks) {
            Put(out, block.column);
            Put(out, block.pickup ? 1 : 0);
            Put(out, block.count);
        }
    }
    return out;
}

uint64_t RunState::Hash() const { return RunRecord::Fnv1a64(Bytes()); }
