#pragma once
// The Salvo service's API as the game speaks it: where it is, how a request is signed, the
// bodies the game sends and what it reads from the answers. Pure rules, no state: every answer
// is read as untrusted text (shapes checked, strings bounded and kept to plain characters).
//
// Signed requests carry X-Salvo-Player (the id), X-Salvo-Time (Unix seconds) and
// X-Salvo-Signature: lower-case hex HMAC-SHA256, keyed with the bytes of the secret, of
// METHOD "\n" PATH "\n" TIME "\n" BODY (PATH with its query, BODY the exact bytes sent).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/WebRequest.h"

namespace ServiceApi {

// Largest answer read from the service, bytes (a board of 100 rows is some 10 KB).
inline constexpr std::uintmax_t kMaxAnswerBytes = 256 * 1024;
// Longest a request may take, seconds: a slow service only delays what shows its answers.
inline constexpr float kTimeoutSeconds = 10.0f;
// Longest text taken from an answer into a log line or a label.
inline constexpr size_t kMaxTextShown = 120;

// The service's address: "--server URL", else $SALVO_SERVER, else none (offline). Set once
// at start; "" clears it.
void SetServer(std::string_view url);
const std::string& Server();
inline bool Online() { return !Server().empty(); }
// An address the game can use: http:// or https://, a host, no credentials, query or fragment;
// a trailing slash is dropped. False (why set) otherwise.
bool ValidServer(std::string_view url, std::string& normalised, std::string& why);

// The text that is signed, and its signature under secret.
std::string SigningText(std::string_view method, std::string_view path, long long time, std::string_view body);
std::string Signature(std::string_view secret, std::string_view method, std::string_view path, long long time,
                      std::string_view body);
// The service's clock as this device reckons it: Unix seconds plus the stored offset.
long long Now();

// A request of path (from "/v1/...") to the service; signed when secret is given.
WebRequest Request(std::string_view method, std::string_view path, std::string body = {}, std::string_view player = {},
                   std::string_view secret = {});

// Bodies.
std::string RegisterBody(std::string_view nickname, std::string_view country);
std::string RenameBody(std::string_view nickname);
struct Run {
    std::string id;  // the record's identity, 16 hex digits
    bool daily = false;
    std::string day;     // "YYYY-MM-DD" of a daily run
    std::string parent;  // identity of the run it continues, "" when none
    int turn = 0;
    int score = 0;
    std::string record;  // the record's bytes
};
std::string RunBody(const Run& run);
// The run id of a queued body, "" when it has none.
std::string RunIdOf(std::string_view body);

// Answers.
struct Registered {
    std::string player;
    std::string secret;
};
std::optional<Registered> ReadRegistered(std::string_view text);
struct RunState {
    enum class State { Pending, Verified, Rejected };
    State state = State::Pending;
    int rank = 0;        // 0: not known
    std::string reason;  // of a rejection, plain text
};
std::optional<RunState> ReadRunState(std::string_view text);
struct Daily {
    std::string board;  // "day-YYYY-MM-DD"
    std::string day;    // "YYYY-MM-DD"
    uint64_t seed = 0;
};
std::optional<Daily> ReadDaily(std::string_view text);
// The service's time in a refusal (401) answer, if it carries one.
std::optional<long long> ReadServerTime(std::string_view text);
// The reason in a refusal, plain and short ("" when none).
std::string ReadReason(std::string_view text);
// Seconds a Retry-After header asks to wait (whole seconds only), within 1..3600; none when
// the header is missing or not a number.
std::optional<int> RetryAfterSeconds(std::string_view header);

// Board names for Unix seconds (UTC): "day-YYYY-MM-DD", "week-YYYY-Www" (ISO week) and "all".
std::string DayOf(long long unixSeconds);
std::string DayBoard(long long unixSeconds);
std::string WeekBoard(long long unixSeconds);
inline constexpr std::string_view kAllBoard = "all";

// text kept to printable ASCII and at most max characters, for logs and labels.
std::string Plain(std::string_view text, size_t max = kMaxTextShown);

}  // namespace ServiceApi
