/*
 * Keeps one token bucket per key behind a single mutex; a call drops idle buckets, refills its own
 * by the time passed, then spends a token or returns the wait.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace server {

int RateLimiter::Take(const std::string& key, int64_t nowMs) {
    const double perMs = perMinute_ / 60000.0;
    const std::lock_guard lock(mutex_);
    if (nowMs - lastSweep_ > 60000) {
        // A bucket idle for a minute is full again: forgetting it changes nothing.
        std::erase_if(buckets_, [&](const auto& kv) { return nowMs - kv.second.last > 60000; });
        lastSweep_ = nowMs;
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{static_cast<double>(perMinute_), nowMs});
    Bucket& b = it->second;
    b.tokens = std::min<double>(perMinute_, b.tokens + (nowMs - b.last) * perMs);
    b.last = nowMs;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    // At 120 a minute an empty bucket needs 500 ms, rounded up to 1 second.
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perMs / 1000.0)));
}

}  // namespace server
