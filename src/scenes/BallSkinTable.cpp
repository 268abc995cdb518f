#include "scenes/BallSkinTable.h"

// Prices against what a game pays (an autoplayed game grants about 25 to 60 coins): coin
// skins cost roughly 7 to 35 games, gem skins 40 to 140 gems, video skins three videos.
const std::vector<BallSkinData>& BallSkinTable() {
    static const std::vector<BallSkinData> table = [] {
        struct Row {
            const char* name;
            CostType type;
            int cost;
        };
        const Row rows[] = {
            {"Basic", CostType::Default, 0}, {"Fire", CostType::Coin, 300}, {"Ice", CostType::Ads, 0},
            {"Leaf", CostType::Coin, 500},   {"Gold", CostType::Gem, 100},  {"Candy", CostType::Ads, 0},
            {"Ocean", CostType::Coin, 800},  {"Night", CostType::Gem, 40},  {"Sun", CostType::Coin, 1200},
            {"Rose", CostType::Ads, 0},      {"Mint", CostType::Gem, 70},   {"Star", CostType::Gem, 140},
        };
        std::vector<BallSkinData> out;
        for (const Row& r : rows) {
            BallSkinData d;
            d.id = static_cast<int>(out.size());
            d.isUnlock = d.id == 0;
            d.ballName = r.name;
            d.costType = r.type;
            d.cost = r.cost;
            out.push_back(d);
        }
        return out;
    }();
    return table;
}
