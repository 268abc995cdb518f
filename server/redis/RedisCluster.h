#pragma once
// Commands routed to the Redis node that serves their key: a Redis Cluster (the slot map read
// with CLUSTER SLOTS, MOVED and ASK redirections followed, the map read again when a node
// fails) or a single instance, told apart by the first node that answers. Safe to use from
// many threads at once: each node keeps a pool of connections.
//
// A command whose connection broke may have run before it broke, and is sent again: give only
// commands that are safe to repeat (or scripts that make them so).

#include "redis/Endpoint.h"
#include "redis/RedisConnection.h"
#include "redis/RedisReply.h"
#include "redis/RedisScript.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <vector>

struct RedisClusterOptions {
    RedisTimeouts timeouts;
    // How long a command keeps trying while its node is away (a failover, a restart).
    std::chrono::milliseconds retryFor{1500};
    // Idle connections kept per node.
    size_t idlePerNode = 64;
};

// Counts since the start, for logs and tests.
struct RedisClusterStats {
    uint64_t moved = 0;      // MOVED answers followed
    uint64_t asked = 0;      // ASK answers followed
    uint64_t refreshes = 0;  // slot maps read
    uint64_t connects = 0;   // connections opened
};

class RedisCluster {
public:
    // Connects lazily: the first command reads the slot map from the first seed that answers.
    explicit RedisCluster(std::vector<Endpoint> seeds, RedisClusterOptions options = {});
    ~RedisCluster();
    RedisCluster(const RedisCluster&) = delete;
    RedisCluster& operator=(const RedisCluster&) = delete;

    // Runs args on the master of key's slot and returns its answer, following redirections
    // and retrying through failures for up to retryFor.
    RedisResult Run(std::string_view key, const RedisArgs& args);
    // Runs commands at once on one connection to the master of key's slot (WAIT after a write
    // needs the connection that wrote). Redirections and retries follow the first answer.
    std::vector<RedisResult> Pipeline(std::string_view key, const std::vector<RedisArgs>& commands);
    // Runs script with keys (all on one slot) and argv on that slot's master.
    RedisResult Eval(const RedisScript& script, const RedisArgs& keys, const RedisArgs& argv);
    // The same, followed on its connection by the commands after; the script's answer first.
    std::vector<RedisResult> Eval(const RedisScript& script, const RedisArgs& keys, const RedisArgs& argv,
                                  const std::vector<RedisArgs>& after);
    // Runs args once on every master known now; one answer per master, in no set order.
    std::vector<RedisResult> RunOnEveryMaster(const RedisArgs& args);

    // Reads the slot map again now; false when no node answered.
    bool Refresh();
    // True when the nodes form a cluster, false for a single instance or before the first map.
    bool IsCluster() const;
    // The master that serves slot in the current map.
    std::optional<Endpoint> MasterOf(int slot) const;
    // How many replicas the current map lists for slot's master.
    int ReplicasOf(int slot) const;
    RedisClusterStats Stats() const;

private:
    struct Node;
    struct SlotMap;
    class Lease;

    // Index of the node at endpoint in nodes_, added when new.
    int NodeIndex(const Endpoint& endpoint);
    Node* NodeAt(int index) const;
    // The master of slot and the map generation it was read from; reads a map when none is known.
    std::pair<Node*, uint64_t> MasterFor(int slot);
    // Reads the slot map unless it changed since generation seen.
    bool RefreshAfter(uint64_t seen);
    // Asks one node for the map; true when it gave one (or said it is no cluster).
    bool ReadMapFrom(int index);
    std::vector<RedisResult> Execute(Node& node, const std::vector<RedisArgs>& commands, bool asking);

    const std::vector<Endpoint> seeds_;
    const RedisClusterOptions options_;

    mutable std::mutex nodesMutex_;
    std::vector<std::unique_ptr<Node>> nodes_;  // only grows, so a Node* stays valid

    mutable std::shared_mutex mapMutex_;
    std::unique_ptr<SlotMap> map_;
    uint64_t generation_ = 0;  // raised by every map installed
    std::mutex refreshMutex_;

    std::atomic<uint64_t> moved_{0};
    std::atomic<uint64_t> asked_{0};
    std::atomic<uint64_t> refreshes_{0};
    std::atomic<uint64_t> connects_{0};
};
