#pragma once
// Requests a minute per key (a player, an address): a token bucket per key that refills
// continuously. Kept in memory by each server process; keys idle for long are forgotten.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Takes one request for key at `nowMs` (milliseconds); 0 when allowed, else the seconds to
    // wait before the next one is.
    int Take(const std::string& key, int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        int64_t last = 0;
    };
    const int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    int64_t lastSweep_ = 0;
};

}  // namespace server
