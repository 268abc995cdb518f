/*
 * Wraps a blocking hiredis context whose presence is the connection's whole state: non-null means
 * usable, null means reason_ explains why not. Open hands the context over only once it is fully
 * set up. Pipeline queues the commands, reads one answer for each and, on a link failure, calls
 * Break to drop the context and fill the remaining results with the same failure.
 */
#include "redis/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

namespace {

// Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds ms) {
    const auto count = ms.count();
    return timeval{static_cast<time_t>(count / 1000), static_cast<suseconds_t>((count % 1000) * 1000)};
}

// hiredis reports a protocol error when the peer sent bytes that are no Redis answer; every
// other failure of the context means the node could not be reached or the link broke.
RedisFailure Classify(const redisContext& context) {
    return context.err == REDIS_ERR_PROTOCOL ? RedisFailure::Protocol : RedisFailure::Unreachable;
}

// A blocking read that outlived its timeout fails as EAGAIN, which hiredis spells out.
std::string Describe(const redisContext& context) {
    if (context.err == REDIS_ERR_IO && std::strcmp(context.errstr, std::strerror(EAGAIN)) == 0) return "timed out";
    return context.errstr[0] != '\0' ? context.errstr : "connection lost";
}

// Lengths travel beside the pointers, so arguments may contain zero bytes. hiredis copies the
// formatted command into its output buffer, so both arrays may go when this returns.
int AppendCommand(redisContext* context, const RedisArgs& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (const std::string& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    return redisAppendCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data());
}

}  // namespace

void RedisConnection::Free::operator()(redisContext* context) const { redisFree(context); }

RedisConnection RedisConnection::Open(const Endpoint& endpoint, const RedisTimeouts& timeouts) {
    RedisConnection connection;
    connection.endpoint_ = endpoint;
    // Owned from the start, so each early return below frees the context and leaves the connection
    // unusable with its reason set.
    std::unique_ptr<redisContext, Free> context(
        redisConnectWithTimeout(endpoint.host.c_str(), endpoint.port, ToTimeval(timeouts.connect)));
    if (context == nullptr) {
        connection.reason_ = "connecting to " + endpoint.Text() + ": out of memory";
        return connection;
    }
    if (context->err != 0) {
        connection.reason_ = "connecting to " + endpoint.Text() + ": " + Describe(*context);
        return connection;
    }
    if (redisSetTimeout(context.get(), ToTimeval(timeouts.command)) != REDIS_OK) {
        connection.reason_ = "connecting to " + endpoint.Text() + ": could not set the timeout";
        return connection;
    }
    // A peer that vanishes without a word (a cut cable) is noticed by the keep-alive probes.
    redisEnableKeepAlive(context.get());
    connection.context_ = std::move(context);
    return connection;
}

// Needs a live context. The failure class and text are taken from it before reset frees it;
// reason_ then remains for later calls on this connection.
RedisResult RedisConnection::Break(std::string_view step) {
    const RedisFailure failure = Classify(*context_);
    reason_ = std::string(step) + " " + endpoint_.Text() + ": " + Describe(*context_);
    context_.reset();
    return RedisResult::Failed(failure, reason_);
}

RedisResult RedisConnection::Run(const RedisArgs& args) {
    std::vector<RedisResult> results = Pipeline({args});
    return std::move(results.front());
}

std::vector<RedisResult> RedisConnection::Pipeline(const std::vector<RedisArgs>& commands) {
    std::vector<RedisResult> results;
    results.reserve(commands.size());
    if (!Usable()) {
        for (size_t i = 0; i < commands.size(); ++i) {
            results.push_back(RedisResult::Failed(RedisFailure::Unreachable, reason_));
        }
        return results;
    }
    // Appending only queues the bytes; the first redisGetReply below writes them out. No answer
    // has been read at this point, so a failure here is given to all the commands.
    for (const RedisArgs& args : commands) {
        if (AppendCommand(context_.get(), args) != REDIS_OK) {
            const RedisResult broken = Break("sending to");
            while (results.size() < commands.size()) results.push_back(RedisResult::Failed(broken.failure, broken.error));
            return results;
        }
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context_.get(), &raw) != REDIS_OK || raw == nullptr) {
            // With three commands and a break on the second answer, the results are the first
            // answer and then two copies of the failure. Commands that got the failure may still
            // have run on the node.
            const RedisResult broken = Break("reading from");
            while (results.size() < commands.size()) results.push_back(RedisResult::Failed(broken.failure, broken.error));
            return results;
        }
        // The reply gets an owner at once. An error sent by the server is an ordinary answer here:
        // the loop goes on, which keeps later answers matched to their commands.
        results.push_back(RedisResult::From(RedisReply(static_cast<redisReply*>(raw))));
    }
    return results;
}
