#pragma once
// The store on Redis, a single instance or a Redis Cluster, so that any number of servers and
// verifiers share it. Every key carries a hash tag, so what one change touches lives on one
// slot and one script does it at once:
//
//   salvo:player:{P}          hash: nickname, country, created, hidden
//   salvo:player:{P}:boards   set: the boards the player has a row on (for renames and hiding)
//   salvo:run:{qN}:P:R        hash: the run, its record and its verification
//   salvo:queue:{qN}          stream of the pending runs of queue N, read by the group
//                             "verifiers" (XREADGROUP; XAUTOCLAIM takes back a lapsed claim)
//   salvo:board:{B}           sorted set: score, then the earlier verification first
//   salvo:board:{B}:best      hash: player -> their member of the sorted set
//   salvo:day:{D}             the day's seed
//   salvo:sig:{S}             a used signature, until it expires
//   salvo:{order}:verified    counter: the order in which runs were verified
//
// A run goes to queue N = CRC16(player) mod 16, so the queues spread over the shards. A member
// of a board carries its whole row, "<order>|player|turn|run|country|nickname", where <order>
// is 16 hex digits that fall as the verification order rises: equal scores then list the
// earlier verified run first, and one ZREVRANGE reads a page of the board.
//
// Durable: Redis must write its append file with appendfsync always (DurabilityProblems says
// when it does not), so a script's answer comes after its fsync; when the shard has replicas,
// each change also waits (WAIT) for one of them, so a failover keeps it too.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "Store.h"
#include "redis/RedisCluster.h"

namespace server {

class RedisStore final : public Store {
public:
    static constexpr int kQueues = 16;

    // Talks to the nodes given (any of a cluster's); connects on first use, so it starts while
    // Redis is away. consumer names this process among the verifiers.
    RedisStore(std::vector<Endpoint> nodes, RedisClusterOptions routing, std::string consumer);
    ~RedisStore() override;

    bool AddPlayer(const Player& player) override;
    std::optional<Player> FindPlayer(const std::string& id) override;
    bool RenamePlayer(const std::string& id, const std::string& nickname, const std::string& country) override;
    bool HidePlayer(const std::string& id) override;

    SubmitResult SubmitRun(const Run& run) override;
    std::optional<Run> FindRun(const RunKey& key) override;

    std::optional<Claim> ClaimRun(int64_t now, int timeoutSeconds) override;
    bool DeferRun(const Claim& claim, int64_t until) override;
    bool DecideRun(const Claim& claim, const Verdict& verdict, int64_t now) override;
    QueueStats Queue() override;

    std::vector<BoardRow> Range(const std::string& board, int64_t offset, int count) override;
    std::optional<BoardRow> Entry(const std::string& board, const std::string& player) override;
    std::vector<BoardRow> Around(const std::string& board, const std::string& player, int k) override;
    int64_t BoardSize(const std::string& board) override;

    uint64_t DaySeed(const std::string& day, uint64_t candidate) override;
    std::optional<uint64_t> FindDaySeed(const std::string& day) override;

    bool UseSignature(const std::string& signature, int64_t expires, int64_t now) override;

    // What keeps an answered change from being on disk on some master: one line each (append
    // file off, fsync not on every write). Throws StoreError when Redis cannot be asked.
    std::vector<std::string> DurabilityProblems();
    // The router, for tests and benchmarks.
    RedisCluster& Router() { return redis_; }

    // The board member of a row: what Range reads back.
    static std::string Member(int64_t order, const std::string& player, int turn, const std::string& run,
                              const std::string& country, const std::string& nickname);
    // Keys, for tests and benchmarks.
    static std::string BoardKey(const std::string& board);
    static std::string BoardBestKey(const std::string& board);
    static std::string PlayerKey(const std::string& player);

private:
    // Runs a script that changes something, then waits for a replica when the slot has one.
    RedisResult Change(const RedisScript& script, const RedisArgs& keys, const RedisArgs& argv, const char* what);
    // Enters a decided run on its boards and acknowledges its queue entry; safe to repeat.
    void Finish(const std::string& runKey, const std::string& entry, int queue);
    // Puts the player's rows on the boards in line with their profile: renamed or removed.
    void FollowPlayer(const std::string& player, const std::vector<std::string>& boards);

    RedisCluster redis_;
    const std::string consumer_;
    // Where a claim starts looking, so the verifiers spread over the queues.
    std::atomic<unsigned> nextQueue_{0};
    // Numbers the signatures this process records.
    std::atomic<uint64_t> marks_{0};
};

}  // namespace server
