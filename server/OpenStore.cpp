/*
 * Picks the store from the parsed settings: SQLite when no Redis is named, otherwise a Redis store
 * that is returned even while Redis is away.
 */
#include "OpenStore.h"

#include <unistd.h>

#include <cstdio>

#include "SqliteStore.h"
#include "redis/RedisStore.h"

namespace server {

std::unique_ptr<Store> OpenStore(const Settings& settings) {
    if (settings.redis.empty()) return std::make_unique<SqliteStore>(settings.data);
    char host[256] = {};
    // One byte less than the buffer, so a cut-off name still ends in a zero.
    gethostname(host, sizeof host - 1);
    // Names this process among the verifiers of the queue's consumer group.
    const std::string consumer = std::string(host) + "-" + std::to_string(getpid());
    RedisClusterOptions routing;
    routing.retryFor = std::chrono::milliseconds(1000);
    // Dereferenced unchecked: Settings::Parse reports an error for text that ParseList refuses.
    auto store = std::make_unique<RedisStore>(*Endpoint::ParseList(settings.redis), routing, consumer);
    try {
        for (const std::string& problem : store->DurabilityProblems())
            std::fprintf(stderr, "salvo-server: warning: Redis: %s\n", problem.c_str());
    } catch (const StoreError& e) {
        std::fprintf(stderr, "salvo-server: Redis cannot be reached yet (%s); answering 503 until it can\n", e.what());
    }
    return store;
}

}  // namespace server
