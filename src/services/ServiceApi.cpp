/*
 * Builds the signed requests to the game's server and turns its answers into checked values.
 * Request joins the stored server address and a path, adds the headers and signs when a secret is
 * given; the Body functions make the JSON it carries. The Read functions parse an answer without
 * throwing and give an empty result when a needed member is missing, of the wrong type or out of
 * range. DayBoard and WeekBoard name the boards from Unix seconds in UTC, by day arithmetic alone.
 */
#include "services/ServiceApi.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/TextCase.h"
#include "platform/data/Crypto.h"
#include "profile/Account.h"

namespace {

using Json = nlohmann::json;

std::string& TheServer() {
    static std::string server;
    return server;
}

// Parses without exceptions; a discarded value for malformed text.
Json Parse(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

// Compact output; bytes that are not valid UTF-8 become the replacement character, where the
// default handler would throw.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A string member of at most max bytes, or none.
std::optional<std::string> StringMember(const Json& object, const char* name, size_t max) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    const auto& text = found->get_ref<const std::string&>();
    if (text.empty() || text.size() > max) return std::nullopt;
    return text;
}

// An integer member within lo..hi, or none.
std::optional<long long> IntMember(const Json& object, const char* name, long long lo, long long hi) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    if (found->is_number_unsigned()) {
        const auto value = found->get<unsigned long long>();
        // Compared as unsigned before the cast, so a number beyond the range of long long is
        // refused and does not turn negative.
        if (value > static_cast<unsigned long long>(hi)) return std::nullopt;
        return static_cast<long long>(value);
    }
    const auto value = found->get<long long>();
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

// Letters, digits and - _ only: what ids and secrets are made of (they go into headers and paths).
bool Token(std::string_view text) {
    for (const char c : text) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return !text.empty();
}

struct Civil {
    long long year;
    int month;
    int day;
};

// Date of a day count since 1970-01-01 (proleptic Gregorian).
Civil CivilFromDays(long long z) {
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The inverse of CivilFromDays: 1970-01-01 becomes March-based year 1969, era 4 and day of era
// 135080, and 584388 + 135080 - 719468 = 0.
long long DaysFromCivil(long long y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long long DaysOf(long long unixSeconds) {
    // Rounds down before 1970 as well: second -1 is in day -1, where plain division would give 0.
    return unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
}

}  // namespace

void ServiceApi::SetServer(std::string_view url) { TheServer().assign(url); }

const std::string& ServiceApi::Server() { return TheServer(); }

// Writes normalised on success and why on failure, leaving the other untouched.
bool ServiceApi::ValidServer(std::string_view url, std::string& normalised, std::string& why) {
    const size_t scheme = TextCase::WebSchemeLength(url);
    if (scheme == 0) {
        why = "the address must start with http:// or https://";
        return false;
    }
    // Trailing slashes are cut because Request joins address and path without looking at the seam.
    std::string_view rest = url.substr(scheme);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (host.empty()) {
        why = "the address names no host";
        return false;
    }
    for (const char c : rest) {
        // Read as unsigned, control characters and the space fall under the first bound and
        // non-ASCII bytes under the second.
        if (c == '@' || c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ' ||
            static_cast<unsigned char>(c) >= 127) {
            why = "the address may hold no credentials, query, fragment, spaces or other characters";
            return false;
        }
    }
    normalised = TextCase::Lower(url.substr(0, scheme)) + std::string(rest);
    return true;
}

std::string ServiceApi::SigningText(std::string_view method, std::string_view path, long long time,
                                    std::string_view body) {
    std::string text;
    text.reserve(method.size() + path.size() + body.size() + 24);
    text.append(method).append("\n").append(path).append("\n").append(std::to_string(time)).append("\n").append(body);
    return text;
}

std::string ServiceApi::Signature(std::string_view secret, std::string_view method, std::string_view path,
                                  long long time, std::string_view body) {
    return Crypto::HmacSha256Hex(secret, SigningText(method, path, time, body));
}

long long ServiceApi::Now() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The offset is added in seconds, so the account's correction reaches the time header and the
    // signature alike.
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + Account::ClockOffset();
}

WebRequest ServiceApi::Request(std::string_view method, std::string_view path, std::string body,
                               std::string_view player, std::string_view secret) {
    WebRequest::Ask ask;
    ask.method.assign(method);
    ask.maxBytes = kMaxAnswerBytes;
    ask.timeoutSeconds = kTimeoutSeconds;
    ask.headers.emplace_back("Accept", "application/json");
    if (!body.empty()) ask.headers.emplace_back("Content-Type", "application/json");
    if (!secret.empty()) {
        // Read once, so the header carries the very second that was signed.
        const long long time = Now();
        ask.headers.emplace_back("X-Salvo-Player", std::string(player));
        ask.headers.emplace_back("X-Salvo-Time", std::to_string(time));
        // The signature covers the path without the server address, and it is made before body is
        // moved into ask.
        ask.headers.emplace_back("X-Salvo-Signature", Signature(secret, method, path, time, body));
    }
    ask.body = std::move(body);
    return WebRequest::Send(Server() + std::string(path), std::move(ask));
}

std::string ServiceApi::RegisterBody(std::string_view nickname, std::string_view country) {
    return Dump(Json{{"nickname", std::string(nickname)}, {"country", std::string(country)}});
}

std::string ServiceApi::RenameBody(std::string_view nickname) {
    return Dump(Json{{"nickname", std::string(nickname)}});
}

std::string ServiceApi::RunBody(const Run& run) {
    // Members sorted by name, so the same run always makes the same bytes.
    Json body = Json::object();
    body["run"] = run.id;
    body["mode"] = run.daily ? "daily" : "classic";
    if (run.daily) body["day"] = run.day;
    if (!run.parent.empty()) body["parent"] = run.parent;
    body["turn"] = run.turn;
    body["score"] = run.score;
    body["replay"] = Crypto::Base64(run.record);
    return Dump(body);
}

// Reads back the id that RunBody wrote; text that is not a JSON object, or an id over 64 bytes,
// gives an empty string.
std::string ServiceApi::RunIdOf(std::string_view body) {
    const Json json = Parse(body);
    if (!json.is_object()) return {};
    return StringMember(json, "run", 64).value_or("");
}

std::optional<ServiceApi::Registered> ServiceApi::ReadRegistered(std::string_view text) {
    const Json json = Parse(text);
    if (!json.is_object()) return std::nullopt;
    auto player = StringMember(json, "player", 128);
    auto secret = StringMember(json, "secret", 256);
    if (!player || !secret || !Token(*player) || !Token(*secret)) return std::nullopt;
    return Registered{std::move(*player), std::move(*secret)};
}

std::optional<ServiceApi::RunState> ServiceApi::ReadRunState(std::string_view text) {
    const Json json = Parse(text);
    if (!json.is_object()) return std::nullopt;
    const auto state = StringMember(json, "state", 16);
    if (!state) return std::nullopt;
    RunState out;
    if (*state == "pending")
        out.state = RunState::State::Pending;
    else if (*state == "verified")
        out.state = RunState::State::Verified;
    else if (*state == "rejected")
        out.state = RunState::State::Rejected;
    else
        return std::nullopt;
    // rank and reason are optional: a missing rank becomes 0, while an unknown state above refuses
    // the whole answer.
    out.rank = static_cast<int>(IntMember(json, "rank", 1, 2147483647).value_or(0));
    if (const auto reason = StringMember(json, "reason", 4096)) out.reason = Plain(*reason);
    return out;
}

std::optional<ServiceApi::Daily> ServiceApi::ReadDaily(std::string_view text) {
    const Json json = Parse(text);
    if (!json.is_object()) return std::nullopt;
    const auto board = StringMember(json, "board", 32);
    // The service keeps its seeds within 53 bits, exact as a JSON number anywhere.
    const auto seed = IntMember(json, "seed", 0, (1LL << 53));
    // 14 is the 4 characters of the prefix plus a 10-character date. Indexes 4 and 7 of that date
    // must be hyphens and the rest digits, as in 2027-01-31.
    if (!board || !seed || board->size() != 14 || board->rfind("day-", 0) != 0) return std::nullopt;
    Daily daily;
    daily.board = *board;
    daily.day = board->substr(4);
    for (size_t i = 0; i < daily.day.size(); ++i) {
        const char c = daily.day[i];
        if ((i == 4 || i == 7) ? c != '-' : (c < '0' || c > '9')) return std::nullopt;
    }
    daily.seed = static_cast<uint64_t>(*seed);
    return daily;
}

std::optional<long long> ServiceApi::ReadServerTime(std::string_view text) {
    const Json json = Parse(text);
    if (!json.is_object()) return std::nullopt;
    // The first name with a fitting integer wins. The limit of 2^40, about 1.1 trillion, admits
    // seconds but not present-day milliseconds, which are above 1.7 trillion.
    for (const char* name : {"time", "serverTime", "server_time", "now"})
        if (const auto value = IntMember(json, name, 0, 1LL << 40)) return value;
    return std::nullopt;
}

std::string ServiceApi::ReadReason(std::string_view text) {
    const Json json = Parse(text);
    if (!json.is_object()) return {};
    // The names are tried in this order, and an empty string moves on to the next.
    for (const char* name : {"reason", "error", "message"})
        if (const auto value = StringMember(json, name, 4096)) return Plain(*value);
    return {};
}

std::optional<int> ServiceApi::RetryAfterSeconds(std::string_view header) {
    // Ten digits at most keep value far from overflow. A header holding a date gives nothing; 0
    // becomes 1 and 7200 becomes 3600.
    if (header.empty() || header.size() > 10) return std::nullopt;
    long long value = 0;
    for (const char c : header) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return static_cast<int>(value < 1 ? 1 : value > 3600 ? 3600 : value);
}

std::string ServiceApi::DayOf(long long unixSeconds) {
    const Civil date = CivilFromDays(DaysOf(unixSeconds));
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string ServiceApi::DayBoard(long long unixSeconds) { return "day-" + DayOf(unixSeconds); }

// Counts weeks by their Thursday. 2027-01-01 is a Friday, so weekday is 5 and thursday is
// 2026-12-31, 364 days after 2026-01-01; 364 / 7 + 1 = 53 gives week-2026-W53.
std::string ServiceApi::WeekBoard(long long unixSeconds) {
    const long long days = DaysOf(unixSeconds);
    // 1970-01-01 was a Thursday; ISO weekdays run Monday 1 to Sunday 7.
    const long long weekday = ((days % 7) + 7 + 3) % 7 + 1;
    // The week belongs to the year of its Thursday.
    const long long thursday = days - weekday + 4;
    const long long year = CivilFromDays(thursday).year;
    const long long week = (thursday - DaysFromCivil(year, 1, 1)) / 7 + 1;
    char text[32];
    std::snprintf(text, sizeof text, "week-%04lld-W%02lld", year, week);
    return text;
}

std::string ServiceApi::Plain(std::string_view text, size_t max) {
    std::string out;
    for (const char c : text) {
        if (out.size() >= max) break;
        // Works on bytes, so a two-byte UTF-8 letter becomes two question marks and max counts
        // bytes.
        out.push_back(c >= ' ' && c <= '~' ? c : '?');
    }
    return out;
}
