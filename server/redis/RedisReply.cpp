/*
 * Gives checked access to hiredis reply trees and sorts error replies into those worth retrying
 * and those that are final. Views test for null and type before touching a field, so a chain of
 * lookups on an unexpected reply ends in nil or an empty value. RedisResult::From turns a raw
 * answer into either an owned reply or a failure with its text, which the routing code then acts
 * on.
 */
#include "redis/RedisReply.h"

#include <hiredis/hiredis.h>

#include <array>
#include <charconv>

bool RedisValue::IsNil() const { return reply_ == nullptr || reply_->type == REDIS_REPLY_NIL; }
bool RedisValue::IsArray() const { return reply_ != nullptr && reply_->type == REDIS_REPLY_ARRAY; }
bool RedisValue::IsInteger() const { return reply_ != nullptr && reply_->type == REDIS_REPLY_INTEGER; }
bool RedisValue::IsText() const {
    return reply_ != nullptr && (reply_->type == REDIS_REPLY_STRING || reply_->type == REDIS_REPLY_STATUS);
}
bool RedisValue::IsError() const { return reply_ != nullptr && reply_->type == REDIS_REPLY_ERROR; }

std::string_view RedisValue::Text() const {
    if (!IsText() && !IsError()) return {};
    return {reply_->str, reply_->len};
}

// The whole text must be a number that fits: "12" gives 12, while "12a", an empty string and an
// overflowing value give nothing.
std::optional<long long> RedisValue::Integer() const {
    if (IsInteger()) return reply_->integer;
    if (!IsText()) return std::nullopt;
    long long value = 0;
    const char* end = reply_->str + reply_->len;
    const auto [last, ec] = std::from_chars(reply_->str, end, value);
    if (ec != std::errc() || last != end || reply_->len == 0) return std::nullopt;
    return value;
}

size_t RedisValue::Size() const { return IsArray() ? reply_->elements : 0; }

RedisValue RedisValue::operator[](size_t i) const {
    // Size is 0 for anything but an array, so this one test covers wrong types as well as short
    // arrays.
    if (i >= Size()) return RedisValue();
    return RedisValue(reply_->element[i]);
}

void RedisReply::Free::operator()(redisReply* reply) const { freeReplyObject(reply); }

std::string_view RedisFailureName(RedisFailure failure) {
    switch (failure) {
        case RedisFailure::None: return "ok";
        case RedisFailure::Unreachable: return "unreachable";
        case RedisFailure::Unavailable: return "unavailable";
        case RedisFailure::Protocol: return "protocol";
        case RedisFailure::Server: return "server error";
    }
    return "unknown";
}

RedisResult RedisResult::Failed(RedisFailure failure, std::string why) {
    RedisResult result;
    result.failure = failure;
    result.error = std::move(why);
    return result;
}

namespace {

// Error prefixes with which a node says it cannot serve for now, though it may soon.
bool SaysTryLater(std::string_view error) {
    static constexpr std::array<std::string_view, 7> kPrefixes = {
        "LOADING", "BUSY", "CLUSTERDOWN", "TRYAGAIN", "MASTERDOWN", "NOREPLICAS", "READONLY"};
    for (const std::string_view prefix : kPrefixes) {
        // The prefix must be a whole word: "BUSY Redis is busy" counts as temporary, but
        // "BUSYGROUP ..." does not.
        if (error.starts_with(prefix) && (error.size() == prefix.size() || error[prefix.size()] == ' ')) return true;
    }
    return false;
}

}  // namespace

// Only an error at the top level makes a failure; errors nested in an array stay inside an Ok
// result for the caller to check.
RedisResult RedisResult::From(RedisReply reply) {
    RedisResult result;
    const RedisValue value = reply.Value();
    if (value.IsError()) {
        // Copied because the view points into the reply, which is freed when this returns.
        result.error = std::string(value.Text());
        result.failure = SaysTryLater(result.error) ? RedisFailure::Unavailable : RedisFailure::Server;
        return result;
    }
    result.reply = std::move(reply);
    return result;
}
