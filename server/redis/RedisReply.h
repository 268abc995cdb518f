#pragma once
// What Redis answered to one command: an owning handle on hiredis's reply tree, and a light
// view of any node in it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct redisReply;

// A node of a reply; valid while the RedisReply that holds it lives. A default view is nil.
class RedisValue {
public:
    RedisValue() = default;
    explicit RedisValue(const redisReply* reply) : reply_(reply) {}

    bool IsNil() const;
    bool IsArray() const;
    bool IsInteger() const;
    // A bulk string or a status line ("OK").
    bool IsText() const;
    // An error nested in an array (the answer of one command inside EXEC).
    bool IsError() const;

    // The bytes of a string, status or error; empty for other kinds.
    std::string_view Text() const;
    // The integer of an integer reply, or of a string that holds one exactly; nothing otherwise.
    std::optional<long long> Integer() const;
    // Number of elements of an array; 0 for other kinds.
    size_t Size() const;
    // Element i of an array; nil when out of range or not an array.
    RedisValue operator[](size_t i) const;

private:
    const redisReply* reply_ = nullptr;
};

class RedisReply {
public:
    RedisReply() = default;
    // Takes ownership of a reply hiredis allocated.
    explicit RedisReply(redisReply* reply) : reply_(reply) {}

    RedisValue Value() const { return RedisValue(reply_.get()); }
    explicit operator bool() const { return reply_ != nullptr; }

private:
    struct Free {
        void operator()(redisReply* reply) const;
    };
    std::unique_ptr<redisReply, Free> reply_;
};

// Why a command got no usable answer. Unreachable: no connection, or it broke or timed out
// (the command may or may not have run). Unavailable: the node answered that it cannot serve
// now (loading its data, cluster down, a slot moving, a failover). Protocol: the peer does not
// speak Redis. Server: Redis refused the command itself (wrong type, a script error, MOVED).
enum class RedisFailure { None, Unreachable, Unavailable, Protocol, Server };

// Name of a failure class, for logs.
std::string_view RedisFailureName(RedisFailure failure);

struct RedisResult {
    RedisFailure failure = RedisFailure::None;
    std::string error;  // the server's error line, or what broke; empty when Ok
    RedisReply reply;   // set when Ok

    bool Ok() const { return failure == RedisFailure::None; }
    RedisValue Value() const { return reply.Value(); }

    // A failure of class failure with the reason why.
    static RedisResult Failed(RedisFailure failure, std::string why);
    // Ok with reply, or the class of the error it carries.
    static RedisResult From(RedisReply reply);
};
