#pragma once
// One ranked player as the packaged ranking file lists it.

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/data/JsonRecords.h"

struct RankingData {
    int rank = 0;
    // Country code choosing the flag, any case.
    std::string countryName;
    std::string userName;
    // 0: no score.
    int score = 0;
    int turn = 0;

    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField("rank", &RankingData::rank),
                               JsonField("countryName", &RankingData::countryName),
                               JsonField("userName", &RankingData::userName), JsonField("score", &RankingData::score),
                               JsonField("turn", &RankingData::turn));
    }

    // Up to maxRecords records of a JSON array of objects, in file order (the text after the last
    // is not read); false (error set, out unchanged) for malformed text.
    static bool ParseList(std::string_view json, std::vector<RankingData>& out, std::string& error, size_t maxRecords);
};
