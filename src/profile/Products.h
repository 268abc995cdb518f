#pragma once
// What the store sells: the six gem packs, smallest first, with the store's product id, the gems
// each grants, and the title and price the store shows. The store's catalogue, the shop's cards
// and grants and the purchase popup all read this one table.

#include <array>
#include <string_view>

struct GemPack {
    std::string_view product;
    int gems = 0;
    std::string_view title;
    std::string_view price;
};

class Products {
public:
    Products() = delete;

    static constexpr std::array<GemPack, 6> kGemPacks = {{
        {"salvo_gems_30", 30, "30 Gems", "$0.99"},
        {"salvo_gems_80", 80, "80 Gems", "$1.99"},
        {"salvo_gems_170", 170, "170 Gems", "$3.99"},
        {"salvo_gems_360", 360, "360 Gems", "$7.99"},
        {"salvo_gems_950", 950, "950 Gems", "$19.99"},
        {"salvo_gems_2000", 2000, "2,000 Gems", "$39.99"},
    }};

    // The index of the gem pack sold as product, or -1.
    static constexpr int GemPackOf(std::string_view product) {
        for (size_t i = 0; i < kGemPacks.size(); ++i)
            if (kGemPacks[i].product == product) return static_cast<int>(i);
        return -1;
    }
};
