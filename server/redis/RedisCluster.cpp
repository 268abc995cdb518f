/*
 * Routes commands by slot through an installed map of slot to node index, and repairs that map
 * when answers show it is stale. A call picks the slot's master, borrows a pooled connection for
 * one pipeline, then lets the first answer decide whether to return, follow a redirection, or wait
 * and try again. Maps are read over the network without mapMutex_ held and swapped in whole, and
 * each change raises generation_ so that threads failing together cause one reread. Where locks
 * nest, the order is refreshMutex_, then mapMutex_, then nodesMutex_; keep it to avoid deadlock.
 */
#include "redis/RedisCluster.h"

#include "redis/KeySlot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <thread>

namespace {

// Counted per Pipeline call: 16 redirections are followed and a 17th is returned to the caller as
// the error it is.
constexpr int kMaxRedirections = 16;
constexpr std::chrono::milliseconds kFirstBackoff{10};
constexpr std::chrono::milliseconds kMaxBackoff{200};

struct Redirection {
    bool ask = false;
    int slot = 0;
    Endpoint target;
};

// "MOVED 3999 127.0.0.1:6381" or "ASK 3999 127.0.0.1:6381".
std::optional<Redirection> ParseRedirection(std::string_view error) {
    Redirection redirection;
    if (error.starts_with("MOVED ")) {
        error.remove_prefix(6);
    } else if (error.starts_with("ASK ")) {
        redirection.ask = true;
        error.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    const size_t space = error.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // The number must run right up to the space and lie within the slot range, since it comes from
    // the peer: "MOVED 39x9 ..." stops at the x and is not taken as a redirection.
    const auto [end, ec] = std::from_chars(error.data(), error.data() + space, redirection.slot);
    if (ec != std::errc() || end != error.data() + space || redirection.slot < 0 ||
        redirection.slot >= KeySlot::kSlots) {
        return std::nullopt;
    }
    const auto target = Endpoint::Parse(error.substr(space + 1));
    if (!target) return std::nullopt;
    redirection.target = *target;
    return redirection;
}

// The same failure for each of count commands.
std::vector<RedisResult> Failures(size_t count, RedisFailure failure, const std::string& why) {
    std::vector<RedisResult> results;
    results.reserve(count);
    for (size_t i = 0; i < count; ++i) results.push_back(RedisResult::Failed(failure, why));
    return results;
}

// A single instance refuses CLUSTER SLOTS with this error, which ReadMapFrom takes as a valid
// answer rather than a failure.
bool SaysNoCluster(const RedisResult& result) {
    return result.failure == RedisFailure::Server && result.error.find("cluster support disabled") != std::string::npos;
}

}  // namespace

// The endpoint never changes, so it is read without a lock; mutex guards only the idle list. A
// connection that is lent out is not in the list, so DropIdle leaves it alone.
struct RedisCluster::Node {
    explicit Node(Endpoint where) : endpoint(std::move(where)) {}

    const Endpoint endpoint;
    std::mutex mutex;
    std::vector<RedisConnection> idle;

    void DropIdle() {
        const std::scoped_lock lock(mutex);
        idle.clear();
    }
};

// Nodes are held as 16-bit indexes rather than pointers to keep the table small; they stay right
// because nodes_ is never reordered or shrunk.
struct RedisCluster::SlotMap {
    std::array<int16_t, KeySlot::kSlots> master;  // index into nodes_, -1 when no master serves it
    std::array<uint8_t, KeySlot::kSlots> replicas{};
    bool cluster = false;

    SlotMap() { master.fill(-1); }
};

// A connection borrowed from a node's pool, handed back when it ends if still usable.
class RedisCluster::Lease {
public:
    // Takes the most recently returned connection, or opens a new one after the pool lock is
    // released, so a slow connect does not hold up threads using the same node. The result may be
    // unusable, and a pooled connection may have been closed by the peer while idle, so callers
    // must handle both.
    Lease(RedisCluster& owner, Node& node) : owner_(owner), node_(node) {
        {
            const std::scoped_lock lock(node.mutex);
            if (!node.idle.empty()) {
                connection_ = std::move(node.idle.back());
                node.idle.pop_back();
                return;
            }
        }
        connection_ = RedisConnection::Open(node.endpoint, owner.options_.timeouts);
        owner.connects_.fetch_add(1, std::memory_order_relaxed);
    }
    // A broken connection is not returned to the pool. One that finds the pool already holding
    // idlePerNode connections is closed along with the lease.
    ~Lease() {
        if (!connection_.Usable()) return;
        const std::scoped_lock lock(node_.mutex);
        if (node_.idle.size() < owner_.options_.idlePerNode) node_.idle.push_back(std::move(connection_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    RedisConnection& operator*() { return connection_; }
    RedisConnection* operator->() { return &connection_; }

private:
    RedisCluster& owner_;
    Node& node_;
    RedisConnection connection_;
};

RedisCluster::RedisCluster(std::vector<Endpoint> seeds, RedisClusterOptions options)
    : seeds_(std::move(seeds)), options_(options) {
    // hiredis writes with plain write(): a node that closed its end would kill the process
    // with SIGPIPE instead of failing the command.
    std::signal(SIGPIPE, SIG_IGN);
    // Seeds are registered before any map is read, so that RefreshAfter has nodes to ask at the
    // start. Repeated seeds share one node.
    for (const Endpoint& seed : seeds_) NodeIndex(seed);
}

RedisCluster::~RedisCluster() = default;

// Search and insertion happen under one lock, so two threads that learn of the same endpoint get
// the same index and not two pools.
int RedisCluster::NodeIndex(const Endpoint& endpoint) {
    const std::scoped_lock lock(nodesMutex_);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->endpoint == endpoint) return static_cast<int>(i);
    }
    nodes_.push_back(std::make_unique<Node>(endpoint));
    return static_cast<int>(nodes_.size() - 1);
}

RedisCluster::Node* RedisCluster::NodeAt(int index) const {
    const std::scoped_lock lock(nodesMutex_);
    return index >= 0 && static_cast<size_t>(index) < nodes_.size() ? nodes_[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

// The node and generation are read under one lock, so a later RefreshAfter can tell whether the
// map that led to a failure is still installed. The first pass may find no map and read one; the
// second then uses it. A null node with a map present means that the slot has no known master.
std::pair<RedisCluster::Node*, uint64_t> RedisCluster::MasterFor(int slot) {
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t generation = 0;
        {
            const std::shared_lock lock(mapMutex_);
            generation = generation_;
            if (map_ != nullptr) return {NodeAt(map_->master[static_cast<size_t>(slot)]), generation};
        }
        if (!RefreshAfter(generation)) return {nullptr, generation};
    }
    return {nullptr, 0};
}

// Fills a private map first and takes mapMutex_ only to install it, so other threads keep routing
// by the old map during the network wait. The index must be one that NodeIndex returned, because
// the node is used without a null check.
bool RedisCluster::ReadMapFrom(int index) {
    Node& node = *NodeAt(index);
    RedisResult result;
    {
        // The inner scope returns the connection to the pool before the answer is worked through;
        // the answer owns its reply tree and does not need the connection.
        Lease lease(*this, node);
        result = lease->Run({"CLUSTER", "SLOTS"});
    }
    auto map = std::make_unique<SlotMap>();
    if (SaysNoCluster(result)) {
        // With a single instance every slot points at the node asked, so the routing code needs no
        // separate case for it.
        map->master.fill(static_cast<int16_t>(index));
    } else if (result.Ok() && result.Value().IsArray()) {
        map->cluster = true;
        const RedisValue ranges = result.Value();
        for (size_t i = 0; i < ranges.Size(); ++i) {
            const RedisValue range = ranges[i];
            const auto first = range[0].Integer();
            const auto last = range[1].Integer();
            const RedisValue master = range[2];
            const auto port = master[1].Integer();
            // A malformed range is skipped and its slots keep -1, while the other ranges are still
            // used. The bounds checked here also keep the loop below inside both arrays.
            if (!first || !last || !port || *first < 0 || *last >= KeySlot::kSlots || *first > *last) continue;
            // A node that does not know its own address leaves it empty: it is the one asked.
            const std::string host = master[0].Text().empty() ? node.endpoint.host : std::string(master[0].Text());
            const auto owner = static_cast<int16_t>(NodeIndex(Endpoint{host, static_cast<int>(*port)}));
            // The first three elements are first slot, last slot and master, and the rest are
            // replicas: five elements give 2. A port was found in element 2, so the size is at
            // least 3 and the subtraction cannot wrap. The cap keeps the count within uint8_t.
            const auto replicas = static_cast<uint8_t>(std::min<size_t>(range.Size() - 3, 255));
            for (long long slot = *first; slot <= *last; ++slot) {
                map->master[static_cast<size_t>(slot)] = owner;
                map->replicas[static_cast<size_t>(slot)] = replicas;
            }
        }
    } else {
        if (result.failure == RedisFailure::Unreachable || result.failure == RedisFailure::Protocol) node.DropIdle();
        return false;
    }
    refreshes_.fetch_add(1, std::memory_order_relaxed);
    const std::unique_lock lock(mapMutex_);
    map_ = std::move(map);
    ++generation_;
    return true;
}

// refreshMutex_ is held through the network reads, so callers queue here. If ten threads fail on
// generation 5, the first installs generation 6, and the others see 6 when their turn comes and
// return at once. A caller must not hold mapMutex_, which is taken again inside.
bool RedisCluster::RefreshAfter(uint64_t seen) {
    const std::scoped_lock refreshing(refreshMutex_);
    std::vector<int> candidates;
    {
        const std::shared_lock lock(mapMutex_);
        // Another thread read a map since this one saw the failure: use that one.
        if (generation_ != seen) return true;
        if (map_ != nullptr) {
            for (const int16_t index : map_->master) {
                // Current masters are asked first. Each index is added once, as a master normally
                // fills thousands of entries.
                if (index >= 0 && std::find(candidates.begin(), candidates.end(), index) == candidates.end()) {
                    candidates.push_back(index);
                }
            }
        }
    }
    // Then the seeds and every node ever seen: replicas promoted since, nodes added since.
    const int known = [&] {
        const std::scoped_lock lock(nodesMutex_);
        return static_cast<int>(nodes_.size());
    }();
    for (int index = 0; index < known; ++index) {
        if (std::find(candidates.begin(), candidates.end(), index) == candidates.end()) candidates.push_back(index);
    }
    for (const int index : candidates) {
        if (ReadMapFrom(index)) return true;
    }
    return false;
}

bool RedisCluster::Refresh() {
    uint64_t generation = 0;
    {
        const std::shared_lock lock(mapMutex_);
        generation = generation_;
    }
    return RefreshAfter(generation);
}

// Makes one attempt on one connection and gives one result per command, even when the connection
// could not be opened. Retrying is left to the caller.
std::vector<RedisResult> RedisCluster::Execute(Node& node, const std::vector<RedisArgs>& commands, bool asking) {
    Lease lease(*this, node);
    if (!lease->Usable()) {
        return Failures(commands.size(), RedisFailure::Unreachable, lease->Reason());
    }
    if (!asking) return lease->Pipeline(commands);
    std::vector<RedisArgs> asked;
    asked.reserve(commands.size() + 1);
    // ASKING must go ahead on the same connection: a node still importing a slot would otherwise
    // answer the command after it with MOVED.
    asked.push_back({"ASKING"});
    asked.insert(asked.end(), commands.begin(), commands.end());
    std::vector<RedisResult> results = lease->Pipeline(asked);
    // Drops the answer to ASKING so that results line up with commands again. If the link broke,
    // the entry removed is a failure and the commands still have theirs.
    results.erase(results.begin());
    return results;
}

RedisResult RedisCluster::Run(std::string_view key, const RedisArgs& args) {
    std::vector<RedisResult> results = Pipeline(key, {args});
    return std::move(results.front());
}

// Needs at least one command, because the first answer steers the loop. A retry sends the whole
// list again, including commands that had succeeded after a failed first one.
std::vector<RedisResult> RedisCluster::Pipeline(std::string_view key, const std::vector<RedisArgs>& commands) {
    const int slot = KeySlot::Of(key);
    const auto deadline = std::chrono::steady_clock::now() + options_.retryFor;
    auto backoff = kFirstBackoff;
    int redirections = 0;
    Node* askTarget = nullptr;
    std::vector<RedisResult> results;
    while (true) {
        Node* node = askTarget;
        uint64_t generation = 0;
        if (node == nullptr) std::tie(node, generation) = MasterFor(slot);
        const bool asking = askTarget != nullptr;
        // Cleared before the attempt, so an ASK target serves a single pass; if it fails there,
        // the next pass goes back to the master in the map.
        askTarget = nullptr;
        if (node == nullptr) {
            results = Failures(commands.size(), RedisFailure::Unavailable,
                               "no Redis node serves slot " + std::to_string(slot) + " now");
        } else {
            results = Execute(*node, commands, asking);
            const RedisResult& first = results.front();
            if (first.Ok()) return results;
            if (first.failure == RedisFailure::Server) {
                const auto redirection = ParseRedirection(first.error);
                // A server error that is no redirection, such as a wrong type, would fail again,
                // so it goes back at once without using up the retry time.
                if (!redirection || ++redirections > kMaxRedirections) return results;
                const int target = NodeIndex(redirection->target);
                if (redirection->ask) {
                    // The slot is moving: only this key is asked for at the target, once.
                    asked_.fetch_add(1, std::memory_order_relaxed);
                    askTarget = NodeAt(target);
                } else {
                    // The slot has a new owner; a failover or a resharding moved others too, so
                    // the whole map is read again, and the owner named here wins for this slot.
                    moved_.fetch_add(1, std::memory_order_relaxed);
                    // The refresh must come before the override, or the map just read could put
                    // the old owner back. map_ is set by now, since no node is reached before
                    // MasterFor has found a map. Raising the generation tells threads that failed
                    // on the old entry to look again instead of rereading.
                    RefreshAfter(generation);
                    const std::unique_lock lock(mapMutex_);
                    map_->master[static_cast<size_t>(slot)] = static_cast<int16_t>(target);
                    ++generation_;
                }
                continue;
            }
            if (first.failure == RedisFailure::Unreachable || first.failure == RedisFailure::Protocol) {
                // The node's other idle connections went with it (a restart), and its slots may
                // have moved to a promoted replica.
                node->DropIdle();
                // A failed ASK target was not chosen from the map, so its failure is no reason to
                // reread it, and there is no generation to compare with.
                if (!asking) RefreshAfter(generation);
            } else if (first.error.starts_with("CLUSTERDOWN")) {
                RefreshAfter(generation);
            }
        }
        // Waits grow 10, 20, 40, 80, 160 and then stay at 200 ms. With 1500 ms allowed and instant
        // answers, ten waits add up to 1310 ms and an eleventh would pass the deadline, so the
        // last failure is returned. Time spent inside a command counts too, but is not cut short
        // here.
        if (std::chrono::steady_clock::now() + backoff > deadline) return results;
        std::this_thread::sleep_for(backoff);
        backoff = std::min(backoff * 2, kMaxBackoff);
    }
}

RedisResult RedisCluster::Eval(const RedisScript& script, const RedisArgs& keys, const RedisArgs& argv) {
    std::vector<RedisResult> results = Eval(script, keys, argv, {});
    return std::move(results.front());
}

std::vector<RedisResult> RedisCluster::Eval(const RedisScript& script, const RedisArgs& keys, const RedisArgs& argv,
                                            const std::vector<RedisArgs>& after) {
    std::vector<RedisArgs> commands(1);
    RedisArgs& args = commands.front();
    args.reserve(3 + keys.size() + argv.size());
    args.push_back("EVALSHA");
    args.push_back(script.Sha1());
    // The key count tells Redis where the keys end and the script's other arguments begin.
    args.push_back(std::to_string(keys.size()));
    args.insert(args.end(), keys.begin(), keys.end());
    args.insert(args.end(), argv.begin(), argv.end());
    commands.insert(commands.end(), after.begin(), after.end());
    const std::string_view key = keys.empty() ? std::string_view() : std::string_view(keys.front());
    std::vector<RedisResult> results = Pipeline(key, commands);
    // The commands in after were already sent behind the refused EVALSHA and go out again behind
    // EVAL, so they must bear repeating. Only the first two words change; the key count and
    // arguments stay in place.
    if (results.front().failure == RedisFailure::Server && results.front().error.starts_with("NOSCRIPT")) {
        // This node has not met the script yet (or restarted): send its text once.
        commands.front()[0] = "EVAL";
        commands.front()[1] = script.Source();
        results = Pipeline(key, commands);
    }
    return results;
}

std::vector<RedisResult> RedisCluster::RunOnEveryMaster(const RedisArgs& args) {
    std::vector<Node*> masters;
    // Called for its side effect of reading a map when none is installed yet.
    if (MasterFor(0).first != nullptr) {
        const std::shared_lock lock(mapMutex_);
        for (const int16_t index : map_->master) {
            Node* node = NodeAt(index);
            if (node != nullptr && std::find(masters.begin(), masters.end(), node) == masters.end()) {
                masters.push_back(node);
            }
        }
    }
    std::vector<RedisResult> results;
    if (masters.empty()) {
        results.push_back(RedisResult::Failed(RedisFailure::Unreachable, "no Redis node answered"));
        return results;
    }
    // Masters are asked one after another, with no retry or redirection. A node that is down adds
    // its timeout to the call and a failure to the list, and the remaining ones are still asked.
    for (Node* node : masters) results.push_back(std::move(Execute(*node, {args}, false).front()));
    return results;
}

bool RedisCluster::IsCluster() const {
    const std::shared_lock lock(mapMutex_);
    return map_ != nullptr && map_->cluster;
}

std::optional<Endpoint> RedisCluster::MasterOf(int slot) const {
    const std::shared_lock lock(mapMutex_);
    if (map_ == nullptr || slot < 0 || slot >= KeySlot::kSlots) return std::nullopt;
    const Node* node = NodeAt(map_->master[static_cast<size_t>(slot)]);
    if (node == nullptr) return std::nullopt;
    return node->endpoint;
}

// Zero also stands for no map yet or a slot out of range, and counts above 255 are reported as
// 255.
int RedisCluster::ReplicasOf(int slot) const {
    const std::shared_lock lock(mapMutex_);
    if (map_ == nullptr || slot < 0 || slot >= KeySlot::kSlots) return 0;
    return map_->replicas[static_cast<size_t>(slot)];
}

// The counters are loaded one by one, so under load they may not belong to the same instant.
RedisClusterStats RedisCluster::Stats() const {
    return {moved_.load(), asked_.load(), refreshes_.load(), connects_.load()};
}
