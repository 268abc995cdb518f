#pragma once
// Fills Redis (one instance or a cluster) the way RedisStore keeps it: n players, each with a
// profile and a row on "all" and on this week's board, in batches of a thousand.

#include <map>
#include <random>
#include <string>
#include <vector>

#include "redis/KeySlot.h"
#include "redis/RedisCluster.h"
#include "redis/RedisStore.h"

// The same players, scores and turns as the SQLite fill: player i is PlayerId(i).
template <class PlayerId>
bool PopulateRedis(const std::string& nodes, int n, const std::string& week, PlayerId playerId) {
    using server::RedisStore;
    RedisCluster redis(*Endpoint::ParseList(nodes));
    for (const RedisResult& r : redis.RunOnEveryMaster({"FLUSHALL"}))
        if (!r.Ok()) return false;
    // The fill is no answered change: it skips the fsync of every write, and puts it back after.
    redis.RunOnEveryMaster({"CONFIG", "SET", "appendfsync", "no"});
    std::mt19937 random(1);
    const std::string boards[] = {"all", "week-" + week};
    constexpr int kBatch = 1000;
    for (int first = 0; first < n; first += kBatch) {
        std::vector<RedisArgs> rows[2];
        for (int b = 0; b < 2; ++b) {
            rows[b] = {{"ZADD", RedisStore::BoardKey(boards[b])}, {"HSET", RedisStore::BoardBestKey(boards[b])}};
        }
        // Profiles live on every shard: one pipeline per master.
        std::map<std::string, std::pair<std::string, std::vector<RedisArgs>>> profiles;
        for (int i = first; i < std::min(n, first + kBatch); ++i) {
            const std::string id = playerId(i);
            std::string name = "P";
            name += std::to_string(i);
            const int score = static_cast<int>(random() % 5000000);
            const std::string member = RedisStore::Member(i, id, score / 80 + 1, "r", "kr", name);
            for (auto& board : rows) {
                board[0].insert(board[0].end(), {std::to_string(score), member});
                board[1].insert(board[1].end(), {id, member});
            }
            const std::string key = RedisStore::PlayerKey(id);
            const auto master = redis.MasterOf(KeySlot::Of(key));
            if (!master) return false;
            auto& [anyKey, commands] = profiles[master->Text()];
            anyKey = key;
            commands.push_back({"HSET", key, "nickname", name, "country", "kr", "created", "0", "hidden", "0"});
        }
        for (int b = 0; b < 2; ++b)
            for (const RedisResult& r : redis.Pipeline(RedisStore::BoardKey(boards[b]), rows[b]))
                if (!r.Ok()) return false;
        for (const auto& [master, batch] : profiles)
            for (const RedisResult& r : redis.Pipeline(batch.first, batch.second))
                if (!r.Ok()) return false;
    }
    for (const RedisResult& r : redis.RunOnEveryMaster({"CONFIG", "SET", "appendfsync", "always"}))
        if (!r.Ok()) return false;
    return true;
}
