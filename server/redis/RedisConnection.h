#pragma once
// One connection to one Redis node over hiredis, with bounded waits. Not for use by two
// threads at once. After a break or a timeout the connection is dropped for good: a late
// answer must never be taken for the next command's.

#include "redis/Endpoint.h"
#include "redis/RedisReply.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct redisContext;

// The words of one command, sent as binary-safe arguments.
using RedisArgs = std::vector<std::string>;

struct RedisTimeouts {
    std::chrono::milliseconds connect{500};  // to open the TCP connection
    std::chrono::milliseconds command{2000}; // to send a command and read its answer
};

class RedisConnection {
public:
    // Connects to endpoint; on failure the connection is not Usable and Reason says why.
    static RedisConnection Open(const Endpoint& endpoint, const RedisTimeouts& timeouts);

    // True until the connection failed to open, broke or timed out.
    bool Usable() const { return context_ != nullptr; }
    // Why the connection is not usable (empty while it is).
    const std::string& Reason() const { return reason_; }
    const Endpoint& Where() const { return endpoint_; }

    // Sends one command and waits for its answer.
    RedisResult Run(const RedisArgs& args);
    // Sends every command at once, then reads their answers in order (one round trip).
    // When the connection breaks, that command and the ones after it get its failure.
    std::vector<RedisResult> Pipeline(const std::vector<RedisArgs>& commands);

private:
    struct Free {
        void operator()(redisContext* context) const;
    };

    // Drops the context and returns the failure it ended with.
    RedisResult Break(std::string_view step);

    std::unique_ptr<redisContext, Free> context_;
    Endpoint endpoint_;
    std::string reason_;
};
