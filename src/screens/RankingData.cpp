/*
 * Reads ranking records from JSON by passing the work to ParseRecords.
 */
#include "screens/RankingData.h"

bool RankingData::ParseList(std::string_view json, std::vector<RankingData>& out, std::string& error,
                            size_t maxRecords) {
    return ParseRecords(json, out, error, {}, maxRecords);
}
