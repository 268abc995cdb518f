/*
 * Answers API requests as JSON over the store. Handle wraps Route, which charges the sender's
 * address, splits the path and picks one endpoint method; exceptions from below become a 503 or
 * 500. Renaming and submitting pass through Authenticate first, while the other endpoints take no
 * signature. Body checks are chains of small functions that return false and leave a ready
 * refusal, so the first failure is the one answered. A submitted run is stored, the wake callback
 * is called, and RunState reports its state.
 */
#include "Api.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>

#include "Base64.h"
#include "Calendar.h"
#include "RunRules.h"
#include "Signing.h"
#include "screens/PopupInputName.h"
#include "shell/Utility.h"

namespace server {

namespace {

using nlohmann::json;

ApiResponse Answer(int status, const json& body) { return {status, body.dump(), {}}; }

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Cuts the path at each slash after the leading one: "/v1/runs/x" gives v1, runs and x. A trailing
// slash adds an empty last part, so "/v1/runs/" has three parts and does not match the two-part
// routes.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A client-made id: 1 to 64 letters, digits, '-' or '_'.
bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// A server-made player id: 32 lower-case hex digits.
bool ValidPlayer(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A whole number in a query parameter, lo to hi, or def when absent; false when malformed.
bool QueryCount(const ApiRequest& r, const std::string& name, int lo, int hi, int def, int& out) {
    const auto it = r.query.find(name);
    if (it == r.query.end()) {
        out = def;
        return true;
    }
    const std::string& t = it->second;
    int v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars takes neither a leading space nor a plus sign, and the end check refuses
    // leftovers: "10" passes, "10x" and an empty value do not. out is left untouched on failure.
    if (ec != std::errc{} || end != t.data() + t.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The body as a JSON object, or the refusal.
bool ParseObject(const ApiRequest& r, json& out, ApiResponse& refusal) {
    out = json::parse(r.body, nullptr, false);
    if (out.is_discarded()) {
        refusal = Api::Refuse(400, "the body is not JSON");
        return false;
    }
    if (!out.is_object()) {
        refusal = Api::Refuse(400, "the body must be a JSON object");
        return false;
    }
    return true;
}

// Member `name` as a string; absent gives def when optional.
bool StringMember(const json& j, const char* name, bool required, std::string& out, ApiResponse& refusal) {
    const auto it = j.find(name);
    if (it == j.end() || it->is_null()) {
        // out keeps what the caller put there, an empty string in the present callers. A JSON null
        // counts as absent, so a required member set to null is refused as missing.
        if (!required) return true;
        refusal = Api::Refuse(400, std::string(name) + " is missing");
        return false;
    }
    if (!it->is_string()) {
        refusal = Api::Refuse(400, std::string(name) + " must be a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool IntMember(const json& j, const char* name, int64_t lo, int64_t hi, int& out, ApiResponse& refusal) {
    const auto it = j.find(name);
    if (it == j.end()) {
        refusal = Api::Refuse(400, std::string(name) + " is missing");
        return false;
    }
    if (!it->is_number_integer()) {
        refusal = Api::Refuse(400, std::string(name) + " must be a whole number");
        return false;
    }
    // The parser keeps an integer above INT64_MAX as unsigned; it turns negative here and so falls
    // below lo, as long as lo is not negative. hi must fit an int for the cast at the end.
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) {
        refusal =
            Api::Refuse(400, std::string(name) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// The game's nickname rule: letters and digits only, 3 to 12 of them once the rest is removed.
bool CheckNickname(const std::string& text, std::string& nickname, ApiResponse& refusal) {
    // The length is judged after stripping, so "a-b c" counts as the three characters abc and
    // passes. Callers must store nickname, not text.
    nickname = Utility::StripToAlphanumeric(text);
    if (static_cast<int>(nickname.size()) < PopupInputName::kMinLength) {
        refusal = Api::Refuse(400, "the nickname needs 3 to 12 letters or digits (other characters are removed)");
        return false;
    }
    if (static_cast<int>(nickname.size()) > PopupInputName::kMaxLength) {
        refusal = Api::Refuse(400, "the nickname is longer than 12 letters or digits");
        return false;
    }
    return true;
}

// A country code: up to 8 letters or '-'.
bool CheckCountry(const std::string& country, ApiResponse& refusal) {
    bool ok = country.size() <= 8;
    for (const char c : country) ok = ok && (std::isalpha(static_cast<unsigned char>(c)) || c == '-');
    if (!ok) refusal = Api::Refuse(400, "country must be a code of up to 8 letters");
    return ok;
}

const char* StateName(RunStatus s) {
    switch (s) {
        case RunStatus::Pending: return "pending";
        case RunStatus::Verified: return "verified";
        case RunStatus::Rejected: return "rejected";
    }
    return "pending";
}

json Row(const BoardRow& row, bool me) {
    json j = {{"rank", row.rank},
              {"countryName", row.country},
              {"userName", row.nickname},
              {"score", row.score},
              {"turn", row.turn}};
    if (me) j["me"] = true;
    return j;
}

// The board a run's rank is given on.
std::string MainBoard(const Run& run) { return run.mode == "daily" ? "day-" + run.day : "all"; }

}  // namespace

// store and settings are kept by reference and must outlive the Api. addresses_ and signups_ are
// both keyed by address but count apart, each at its own rate.
Api::Api(Store& store, const Settings& settings, std::function<void()> wake)
    : store_(store),
      settings_(settings),
      wake_(std::move(wake)),
      players_(settings.playerPerMinute),
      addresses_(settings.addressPerMinute),
      signups_(settings.signupsPerMinute) {}

bool Api::Handles(const std::string& path) { return path.rfind("/v1/", 0) == 0; }

ApiResponse Api::Refuse(int status, const std::string& reason) { return Answer(status, {{"error", reason}}); }

ApiResponse Api::Handle(const ApiRequest& r) {
    try {
        ApiResponse a = Route(r);
        a.headers.emplace_back("Cache-Control", "no-store");
        if (a.status >= 400 && a.status != 404)
            std::fprintf(stderr, "salvo-server: %s %s from %s: %d %s\n", r.method.c_str(), r.path.c_str(),
                         r.remote.c_str(), a.status, a.body.c_str());
        return a;
    } catch (const StoreError& e) {
        std::fprintf(stderr, "salvo-server: %s %s: the store failed: %s\n", r.method.c_str(), r.path.c_str(), e.what());
        ApiResponse a = Refuse(503, "the store is unavailable; try again");
        // The store retried for a second already; it recovers by itself once it is back.
        a.headers.emplace_back("Retry-After", "1");
        return a;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salvo-server: %s %s: %s\n", r.method.c_str(), r.path.c_str(), e.what());
        return Refuse(500, "internal error");
    }
}

ApiResponse Api::Limit(RateLimiter& limiter, const std::string& key, const std::string& who) {
    const int wait = limiter.Take(key, NowMs());
    // Take gives the seconds to wait, 0 when the request may go on. Status 0 is no HTTP status:
    // callers test it as "no refusal" and must not send it.
    if (wait == 0) return {0, {}, {}};
    ApiResponse a = Refuse(429, "too many requests from this " + who + "; retry after " + std::to_string(wait) + " s");
    a.headers.emplace_back("Retry-After", std::to_string(wait));
    return a;
}

ApiResponse Api::Route(const ApiRequest& r) {
    if (ApiResponse a = Limit(addresses_, r.remote, "address"); a.status) return a;
    const std::vector<std::string> p = Split(r.path);
    const size_t n = p.size();
    const std::string& m = r.method;
    // p[0] is "v1".
    if (n == 2 && p[1] == "players" && m == "POST") return AddPlayer(r);
    // Each test compares n before it indexes p, which keeps p[1] to p[4] in range. A known path
    // with another method falls through to the 404.
    if (n == 3 && p[1] == "players" && m == "PATCH") return RenamePlayer(r, p[2]);
    if (n == 2 && p[1] == "runs" && m == "POST") return SubmitRun(r);
    if (n == 3 && p[1] == "runs" && m == "GET") return RunState(r, p[2], 200);
    if (n == 3 && p[1] == "boards" && m == "GET") return Board(r, p[2]);
    if (n == 5 && p[1] == "boards" && p[3] == "around" && m == "GET") return Around(r, p[2], p[4]);
    if (n == 2 && p[1] == "daily" && m == "GET") return Daily();
    if (n == 2 && p[1] == "health" && m == "GET") return Health();
    return Refuse(404, "no such API: " + m + " " + r.path);
}

// The order matters: headers and time are checked before the store is asked, and the signature's
// single use is recorded last. An empty result means that refusal is filled.
std::string Api::Authenticate(const ApiRequest& r, ApiResponse& refusal) {
    const int64_t now = Calendar::Now();
    // Adds the server's time to the refusal, from which a client with a wrong clock can work out
    // its offset. Returning the empty string lets each check refuse in one statement.
    const auto refuse = [&](int status, const std::string& reason) {
        refusal = Answer(status, {{"error", reason}, {"time", now}});
        return std::string();
    };
    const std::string player = r.header("X-Salvo-Player");
    const std::string time = r.header("X-Salvo-Time");
    const std::string signature = r.header("X-Salvo-Signature");
    if (player.empty() || time.empty() || signature.empty())
        return refuse(401, "a signed request carries X-Salvo-Player, X-Salvo-Time and X-Salvo-Signature");
    int64_t t = 0;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), t);
    if (ec != std::errc{} || end != time.data() + time.size()) return refuse(401, "X-Salvo-Time must be Unix seconds");
    // Both ends of the window pass: with a skew of 300 and now at 1000, times from 700 to 1300 are
    // accepted.
    if (t < now - settings_.clockSkewSeconds || t > now + settings_.clockSkewSeconds)
        return refuse(401, "the request's time is more than " + std::to_string(settings_.clockSkewSeconds) +
                               " s from the server's");
    if (!ValidPlayer(player) || !store_.FindPlayer(player)) return refuse(404, "no such player");
    // The secret is derived again from the server key and the id, as AddPlayer did when handing it
    // out. Changing the key makes the secrets that clients hold stop matching.
    const std::string secret = Signing::SecretFor(settings_.key, player);
    // The signature covers the target as sent, query and escapes included; the decoded path would
    // not give the same text.
    if (!Signing::Same(Signing::Sign(secret, r.method, r.target, time, r.body), signature))
        return refuse(401, "the signature does not match the request");
    // The player's allowance is charged only after the signature matched, so naming someone else's
    // id cannot use it up.
    if (ApiResponse a = Limit(players_, player, "player"); a.status) {
        refusal = a;
        return {};
    }
    // A request turned away by the rate limit has not reached this point, so it can be sent again
    // unchanged while its time holds. The expiry lies one second past the last moment the time
    // check would accept: for t = 1000 and a skew of 300 that is 1301.
    if (!store_.UseSignature(signature, t + settings_.clockSkewSeconds + 1, now))
        return refuse(401, "the signature was used already");
    return player;
}

ApiResponse Api::AddPlayer(const ApiRequest& r) {
    // Comes on top of Route's charge and before the body is parsed, so malformed signups count
    // too.
    if (ApiResponse a = Limit(signups_, r.remote, "address"); a.status) return a;
    json j;
    ApiResponse refusal;
    std::string text, nickname, country;
    if (!ParseObject(r, j, refusal) || !StringMember(j, "nickname", true, text, refusal) ||
        !CheckNickname(text, nickname, refusal) || !StringMember(j, "country", false, country, refusal) ||
        !CheckCountry(country, refusal))
        return refusal;
    // Sixteen random bytes give the 32 hex digits ValidPlayer asks for. When the store returns
    // false, a new id is drawn and tried.
    Player p{Signing::Hex(Signing::RandomBytes(16)), nickname, country, Calendar::Now(), false};
    while (!store_.AddPlayer(p)) p.id = Signing::Hex(Signing::RandomBytes(16));
    // The secret is in this answer and in no other, so a client that loses it cannot ask for it
    // again.
    return Answer(201, {{"player", p.id}, {"secret", Signing::SecretFor(settings_.key, p.id)}, {"nickname", nickname}});
}

ApiResponse Api::RenamePlayer(const ApiRequest& r, const std::string& player) {
    ApiResponse refusal;
    const std::string signer = Authenticate(r, refusal);
    if (signer.empty()) return refusal;
    if (signer != player) return Refuse(401, "a player renames only themselves");
    json j;
    std::string text, nickname, country;
    if (!ParseObject(r, j, refusal) || !StringMember(j, "nickname", true, text, refusal) ||
        !CheckNickname(text, nickname, refusal) || !StringMember(j, "country", false, country, refusal) ||
        !CheckCountry(country, refusal))
        return refusal;
    if (!store_.RenamePlayer(player, nickname, country)) return Refuse(404, "no such player");
    // Read back for the country: when the request names none, the store is given an empty string,
    // and the answer shows what it holds afterwards.
    const std::optional<Player> p = store_.FindPlayer(player);
    return Answer(200, {{"player", player}, {"nickname", nickname}, {"country", p ? p->country : country}});
}

// Checks and stores a run, then answers its state. Repeating a submission with the same body is
// not an error, so a client that missed the answer can send it again under a fresh time and
// signature.
ApiResponse Api::SubmitRun(const ApiRequest& r) {
    ApiResponse refusal;
    const std::string player = Authenticate(r, refusal);
    if (player.empty()) return refusal;
    json j;
    Run run;
    std::string replay;
    if (!ParseObject(r, j, refusal) || !StringMember(j, "run", true, run.key.run, refusal) ||
        !StringMember(j, "mode", true, run.mode, refusal) || !StringMember(j, "day", false, run.day, refusal) ||
        !StringMember(j, "parent", false, run.parent, refusal) ||
        !IntMember(j, "turn", 1, settings_.maxTurns, run.turn, refusal) ||
        !IntMember(j, "score", 0, INT32_MAX, run.score, refusal) || !StringMember(j, "replay", true, replay, refusal))
        return refusal;
    if (!ValidId(run.key.run)) return Refuse(400, "run must be 1 to 64 letters, digits, '-' or '_'");
    if (!run.parent.empty() && !ValidId(run.parent))
        return Refuse(400, "parent must be 1 to 64 letters, digits, '-' or '_'");
    if (run.parent == run.key.run) return Refuse(400, "a run cannot continue itself");
    if (run.mode != "classic" && run.mode != "daily") return Refuse(400, "mode must be classic or daily");
    const int64_t now = Calendar::Now();
    if (run.mode == "daily") {
        if (run.day.empty()) return Refuse(400, "a daily run names its day");
        if (const std::string why = RunRules::DailyWindow(run.day, now); !why.empty()) return Refuse(400, why);
    } else if (!run.day.empty()) {
        return Refuse(400, "only a daily run names a day");
    }
    std::optional<std::string> bytes = Base64::Decode(replay);
    if (!bytes) return Refuse(400, "replay must be base64");
    if (bytes->size() > settings_.maxRecordBytes)
        return Refuse(413, "the record is larger than " + std::to_string(settings_.maxRecordBytes) + " bytes");
    run.key.player = player;
    run.replay = std::move(*bytes);
    // Hashed from the raw body, so even a change of spacing gives another hash for the same run.
    run.bodyHash = Signing::Sha256Hex(r.body);
    run.submitted = now;
    // The parent is looked up under the signer's own id, so another player's run cannot be
    // continued. Its state does not matter here, only that it is stored.
    if (!run.parent.empty() && !store_.FindRun({player, run.parent}))
        return Refuse(400, "the parent run " + run.parent + " is not known: submit it first");
    const SubmitResult result = store_.SubmitRun(run);
    if (result.outcome == SubmitResult::Outcome::Conflict)
        return Refuse(409, "the run " + run.key.run + " was submitted with another body");
    if (result.outcome == SubmitResult::Outcome::Stored && wake_) wake_();
    // Stored (or stored before) and still pending: 202; decided already: 200.
    return RunState(r, run.key.run, 202);
}

// Needs no signature. When SubmitRun ends here, the header read below is the one Authenticate has
// just accepted, so both speak of the same player.
ApiResponse Api::RunState(const ApiRequest& r, const std::string& runId, int pendingStatus) {
    std::string player = r.header("X-Salvo-Player");
    if (const auto it = r.query.find("player"); player.empty() && it != r.query.end()) player = it->second;
    if (player.empty()) return Refuse(400, "name the player: X-Salvo-Player or ?player=");
    if (!ValidPlayer(player) || !ValidId(runId)) return Refuse(404, "no such run");
    const std::optional<Run> run = store_.FindRun({player, runId});
    if (!run) return Refuse(404, "no such run");
    json j = {{"state", StateName(run->status)}};
    if (run->status == RunStatus::Rejected) j["reason"] = run->reason;
    if (run->status == RunStatus::Verified) {
        // The board's row for the player may come from another of their runs; a rank is given only
        // when this run is the one listed.
        const std::optional<BoardRow> row = store_.Entry(MainBoard(*run), player);
        if (row && row->run == runId) j["rank"] = row->rank;
    }
    return Answer(run->status == RunStatus::Pending ? pendingStatus : 200, j);
}

ApiResponse Api::Board(const ApiRequest& r, const std::string& board) {
    if (!RunRules::ValidBoard(board)) return Refuse(404, "no such board: " + board);
    int limit = 0;
    if (!QueryCount(r, "limit", 1, 100, 100, limit)) return Refuse(400, "limit must be from 1 to 100");
    json rows = json::array();
    for (const BoardRow& row : store_.Range(board, 0, limit)) rows.push_back(Row(row, false));
    return Answer(200, rows);
}

ApiResponse Api::Around(const ApiRequest& r, const std::string& board, const std::string& player) {
    if (!RunRules::ValidBoard(board)) return Refuse(404, "no such board: " + board);
    int k = 0;
    if (!QueryCount(r, "n", 0, 50, 5, k)) return Refuse(400, "n must be from 0 to 50");
    if (!ValidPlayer(player)) return Refuse(404, "no such player");
    const std::vector<BoardRow> around = store_.Around(board, player, k);
    // An empty result is answered as a player without an entry, whether or not the id is known at
    // all.
    if (around.empty()) return Refuse(404, "the player is not on " + board);
    json rows = json::array();
    for (const BoardRow& row : around) rows.push_back(Row(row, row.player == player));
    return Answer(200, rows);
}

ApiResponse Api::Daily() {
    // The day and its end come from one reading of the clock, so a request at midnight cannot pair
    // one day with another's end.
    const int64_t now = Calendar::Now();
    const std::string day = Calendar::Day(now);
    // 53 bits, so the seed is exact as a JSON number in every client.
    const uint64_t seed = store_.DaySeed(day, Signing::RandomU64() >> 11);
    const int64_t start = Calendar::DayStart(day).value_or(now);
    return Answer(200, {{"board", "day-" + day}, {"day", day}, {"seed", seed}, {"ends", start + 86400}});
}

ApiResponse Api::Health() {
    const QueueStats q = store_.Queue();
    const int64_t now = Calendar::Now();
    // With an empty queue oldestSeconds is 0 and oldestSubmitted is not used. The lower bound of 0
    // covers a clock set back since the run was submitted.
    return Answer(200, {{"ok", true},
                        {"time", now},
                        {"queue", q.length},
                        {"oldestSeconds", q.length ? std::max<int64_t>(0, now - q.oldestSubmitted) : 0}});
}

}  // namespace server
