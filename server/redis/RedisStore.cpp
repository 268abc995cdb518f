/*
 * Keeps players, runs, boards, day seeds and used signatures in Redis, with Lua scripts for
 * changes that must read and write at once on one slot. A run is stored and queued by SubmitRun,
 * handed out by ClaimRun, then put off by DeferRun or settled by DecideRun, which records the
 * verdict before Finish enters the boards and acknowledges the queue entry. Player, run and board
 * live on different slots, so Finish works in separate steps that can be repeated: if it breaks
 * off, the entry stays pending and a later ClaimRun runs it again. The attempt number of a claim
 * ties these calls together, as a newer claim makes the older one void.
 */
#include "redis/RedisStore.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <map>

#include "redis/KeySlot.h"

namespace server {

namespace {

// Claims are pending under this group, so kClaim, kDefer and kFinish must be given the same name.
// kClaim creates it from entry 0 when it is missing, so runs queued before that are still read.
constexpr const char* kGroup = "verifiers";
// The tag is the fixed word in braces, so one counter serves all boards. It lives on a slot of its
// own and cannot be raised inside a script that touches a run.
constexpr const char* kOrderKey = "salvo:{order}:verified";
// How long a change waits for a replica to confirm it, milliseconds.
constexpr int kReplicaWaitMs = 1000;
// The order counter counts up from 0; its members count down from here.
constexpr int64_t kOrderTop = (int64_t{1} << 53) - 1;

// ---- scripts: each touches the keys of one slot, at once ----

// Adds a player unless the id is taken; the same player sent again (a retry after a broken
// link) counts as added.
const RedisScript kAddPlayer(R"(
if redis.call('EXISTS', KEYS[1]) == 1 then
  local f = redis.call('HMGET', KEYS[1], 'nickname', 'created')
  if f[1] == ARGV[1] and f[2] == ARGV[3] then return 1 end
  return 0
end
redis.call('HSET', KEYS[1], 'nickname', ARGV[1], 'country', ARGV[2], 'created', ARGV[3], 'hidden', ARGV[4])
return 1)");

// Sets the profile's nickname (and country unless empty) or hidden mark; the player's boards, or
// nil for an unknown player.
const RedisScript kChangePlayer(R"(
if redis.call('EXISTS', KEYS[1]) == 0 then return false end
if ARGV[1] == 'hide' then
  redis.call('HSET', KEYS[1], 'hidden', '1')
else
  redis.call('HSET', KEYS[1], 'nickname', ARGV[2])
  if ARGV[3] ~= '' then redis.call('HSET', KEYS[1], 'country', ARGV[3]) end
end
return redis.call('SMEMBERS', KEYS[2]))");

// Brings the player's row of one board in line with the profile: off the board when hidden,
// else the profile's country and nickname.
const RedisScript kFollowPlayer(R"(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if not old then return 0 end
if ARGV[2] == '1' then
  redis.call('ZREM', KEYS[1], old)
  redis.call('HDEL', KEYS[2], ARGV[1])
  return 1
end
local head = string.match(old, '^([^|]*|[^|]*|[^|]*|[^|]*)|')
local member = head .. '|' .. ARGV[3] .. '|' .. ARGV[4]
if member == old then return 0 end
local score = redis.call('ZSCORE', KEYS[1], old)
redis.call('ZREM', KEYS[1], old)
redis.call('ZADD', KEYS[1], score, member)
redis.call('HSET', KEYS[2], ARGV[1], member)
return 1)");

// Stores a run and queues it, unless the run is there: then its fields.
const RedisScript kSubmit(R"(
if redis.call('EXISTS', KEYS[1]) == 1 then return redis.call('HGETALL', KEYS[1]) end
local id = redis.call('XADD', KEYS[2], '*', 'run', ARGV[1], 'submitted', ARGV[2])
redis.call('HSET', KEYS[1], 'entry', id, unpack(ARGV, 3))
return false)");

// Takes one entry of a queue for this consumer: a claim that lapsed (its verifier died, or a
// deferral came due) first, else the next new one. {'claim', run key, entry, attempt}, or
// {'finish', run key, entry} for a decided run whose boards may not be entered yet, or nil.
const RedisScript kClaim(R"(
local function take(id, fields)
  if not fields then return nil end
  local ref
  for i = 1, #fields, 2 do if fields[i] == 'run' then ref = fields[i + 1] end end
  local key = ARGV[4] .. (ref or '')
  local status, verdict = unpack(redis.call('HMGET', key, 'status', 'verdict'))
  if not status then
    redis.call('XACK', KEYS[1], ARGV[1], id)
    redis.call('XDEL', KEYS[1], id)
    return nil
  end
  if status ~= '0' or verdict then return {'finish', key, id} end
  local attempt = redis.call('HINCRBY', key, 'attempts', 1)
  redis.call('HSET', key, 'timeout', ARGV[3])
  return {'claim', key, id, attempt}
end
local lapsed = redis.pcall('XAUTOCLAIM', KEYS[1], ARGV[1], ARGV[2], ARGV[3], '0-0', 'COUNT', 1)
if lapsed.err then
  if not string.find(lapsed.err, 'NOGROUP') then return redis.error_reply(lapsed.err) end
  redis.call('XGROUP', 'CREATE', KEYS[1], ARGV[1], '0', 'MKSTREAM')
  lapsed = {'0-0', {}}
end
for _, e in ipairs(lapsed[2]) do
  local r = take(e[1], e[2])
  if r then return r end
end
local fresh = redis.call('XREADGROUP', 'GROUP', ARGV[1], ARGV[2], 'COUNT', 1, 'STREAMS', KEYS[1], '>')
if fresh then
  for _, e in ipairs(fresh[1][2]) do
    local r = take(e[1], e[2])
    if r then return r end
  end
end
return false)");

// Makes a claimed entry look idle for so long that it lapses when the deferral ends.
const RedisScript kDefer(R"(
local f = redis.call('HMGET', KEYS[1], 'status', 'attempts', 'entry', 'timeout', 'verdict')
if f[1] ~= '0' or f[2] ~= ARGV[1] or f[5] then return 0 end
local idle = math.max(0, tonumber(f[4] or '0') - tonumber(ARGV[2]))
redis.call('XCLAIM', KEYS[2], ARGV[3], ARGV[4], 0, f[3], 'IDLE', idle, 'JUSTID')
return 1)");

// Decides a run under its latest claim only; the same decision sent again (a retry after a
// broken link) counts as made. The verdict shows as the run's status only once its boards are
// entered (kFinish), so nobody reads a verified run that is not ranked yet.
const RedisScript kDecide(R"(
local f = redis.call('HMGET', KEYS[1], 'status', 'attempts', 'decided', 'order', 'verdict')
if f[2] ~= ARGV[1] then return 0 end
if f[5] then
  if f[5] == ARGV[2] and f[3] == ARGV[4] and f[4] == ARGV[8] then return 1 end
  return 0
end
if f[1] ~= '0' then return 0 end
redis.call('HSET', KEYS[1], 'verdict', ARGV[2], 'reason', ARGV[3], 'decided', ARGV[4], 'endTurn', ARGV[5],
           'endScore', ARGV[6], 'boards', ARGV[7], 'order', ARGV[8])
return 1)");

// Enters a row unless the player's row is as good: a higher score, or the same score verified
// earlier (a member's first 16 characters fall as the order rises), or this very run.
const RedisScript kEnter(R"(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then
  local was, now = string.sub(old, 1, 16), string.sub(ARGV[3], 1, 16)
  if was == now then return 0 end
  local held = tonumber(redis.call('ZSCORE', KEYS[1], old))
  local score = tonumber(ARGV[2])
  if held and (held > score or (held == score and was > now)) then return 0 end
  redis.call('ZREM', KEYS[1], old)
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return 1)");

// Acknowledges a decided run's entry and lets its verdict show.
const RedisScript kFinish(R"(
redis.call('XACK', KEYS[1], ARGV[1], ARGV[2])
redis.call('XDEL', KEYS[1], ARGV[2])
local verdict = redis.call('HGET', KEYS[2], 'verdict')
if verdict then redis.call('HSET', KEYS[2], 'status', verdict) end
return 1)");

// The player's member and rank (from 0) and the rows from rank - k to rank + k.
const RedisScript kAround(R"(
local m = redis.call('HGET', KEYS[2], ARGV[1])
if not m then return false end
local rank = redis.call('ZREVRANK', KEYS[1], m)
if not rank then return false end
local k = tonumber(ARGV[2])
local first = math.max(0, rank - k)
return {first, redis.call('ZREVRANGE', KEYS[1], first, rank + k, 'WITHSCORES')})");

// Records a signature as used; the same request sent again (a retry after a broken link) finds
// its own mark.
const RedisScript kUseSignature(R"(
if redis.call('SET', KEYS[1], ARGV[1], 'NX', 'EXAT', ARGV[2]) then return 1 end
if redis.call('GET', KEYS[1]) == ARGV[1] then return 1 end
return 0)");

// kFinish deletes an entry as it acknowledges it, so XLEN counts the runs waiting and those
// claimed but not finished. The first entry in id order is the one queued earliest.
const RedisScript kQueueStats(R"(
return {redis.call('XLEN', KEYS[1]), redis.call('XRANGE', KEYS[1], '-', '+', 'COUNT', 1)})");

// ---- keys ----

int QueueOf(const std::string& player) { return KeySlot::Crc16(player) % RedisStore::kQueues; }
// Queue and run keys share the tag {qN} and so a slot, which kSubmit, kDefer and kFinish need to
// touch both in one script.
std::string QueueKey(int queue) { return "salvo:queue:{q" + std::to_string(queue) + "}"; }
// kClaim gets this prefix as an argument and appends the entry's run field to it, so prefix and
// field together must spell what RunKeyOf builds.
std::string RunPrefix(int queue) { return "salvo:run:{q" + std::to_string(queue) + "}:"; }
// Player ann on queue 3 with run r1 gives salvo:run:{q3}:ann:r1, and the queue entry carries
// ann:r1.
std::string RunKeyOf(const RunKey& key) { return RunPrefix(QueueOf(key.player)) + key.player + ":" + key.run; }
// The suffix stands outside the braces, so the set shares the profile's slot and kChangePlayer can
// write one and read the other at once.
std::string BoardsOfKey(const std::string& player) { return RedisStore::PlayerKey(player) + ":boards"; }

// ---- answers ----

[[noreturn]] void Fail(const char* what, const RedisResult& result) {
    throw StoreError(std::string("Redis ") + std::string(RedisFailureName(result.failure)) + " while " + what + ": " +
                     result.error);
}

// Turns a failed call into a StoreError. Nil is an answer and not a failure, so callers test for
// it themselves.
void Check(const RedisResult& result, const char* what) {
    if (!result.Ok()) Fail(what, result);
}

// Returns by value because the argument is mostly a temporary, and a reference to it would dangle
// once the caller's statement ends.
RedisResult Must(RedisResult&& result, const char* what) {
    Check(result, what);
    return std::move(result);
}

// Never throws: empty text, text that does not start with a number and a number too large for 64
// bits all give 0, and "12x" gives 12. A field missing from a hash therefore reads as 0.
int64_t ToInt(std::string_view text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Redis lists a hash flat, as name, value, name, value. A last name without a value is dropped,
// and the first of two equal names is kept.
std::map<std::string, std::string> Fields(RedisValue array) {
    std::map<std::string, std::string> fields;
    for (size_t i = 0; i + 1 < array.Size(); i += 2) fields.emplace(array[i].Text(), array[i + 1].Text());
    return fields;
}

// A missing field and an empty one look the same to the caller, which lets ReadRun take a run that
// has no decision yet.
std::string Get(const std::map<std::string, std::string>& fields, const char* name) {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// The verdict field is not read here. Between kDecide and kFinish a run thus has its decided time
// and end score while its status is still 0.
Run ReadRun(const std::map<std::string, std::string>& f) {
    Run r;
    r.key = {Get(f, "player"), Get(f, "run")};
    r.mode = Get(f, "mode");
    r.day = Get(f, "day");
    r.parent = Get(f, "parent");
    r.turn = static_cast<int>(ToInt(Get(f, "turn")));
    r.score = static_cast<int>(ToInt(Get(f, "score")));
    r.replay = Get(f, "replay");
    r.bodyHash = Get(f, "bodyHash");
    r.submitted = ToInt(Get(f, "submitted"));
    // The hash holds the enum's number, so renumbering RunStatus would change the meaning of runs
    // already stored.
    r.status = static_cast<RunStatus>(ToInt(Get(f, "status")));
    r.reason = Get(f, "reason");
    r.decided = ToInt(Get(f, "decided"));
    r.attempts = static_cast<int>(ToInt(Get(f, "attempts")));
    r.endTurn = static_cast<int>(ToInt(Get(f, "endTurn")));
    r.endScore = static_cast<int>(ToInt(Get(f, "endScore")));
    return r;
}

// Empty parts are kept: "a||b" gives three parts and empty text gives one empty part. Rows needs
// the first to read a row without a country; Finish tests for an empty list because of the second.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const size_t at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        // Must return before the prefix is cut: npos + 1 wraps to 0, so nothing would be removed
        // and the loop would never end.
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Split undoes this only if no part holds the separator and the first part is not empty, so board
// names must not contain a comma.
std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text.push_back(separator);
        text += part;
    }
    return text;
}

// Rows of a ZREVRANGE ... WITHSCORES answer, the first at rank first + 1.
std::vector<BoardRow> Rows(RedisValue pairs, int64_t first) {
    std::vector<BoardRow> rows;
    rows.reserve(pairs.Size() / 2);
    for (size_t i = 0; i + 1 < pairs.Size(); i += 2) {
        const std::vector<std::string> part = Split(pairs[i].Text(), '|');
        // A member has exactly six parts, so none of its fields may contain '|'. A member of
        // another shape is left out, but the ranks after it do not shift, since they are counted
        // from i.
        if (part.size() != 6) continue;
        BoardRow row;
        // i steps over member and score together: with first = 20, the pair at i = 4 is the third
        // row and gets rank 20 + 2 + 1 = 23.
        row.rank = first + static_cast<int64_t>(i / 2) + 1;
        row.player = part[1];
        row.turn = static_cast<int>(ToInt(part[2]));
        row.run = part[3];
        row.country = part[4];
        row.nickname = part[5];
        row.score = static_cast<int>(ToInt(pairs[i + 1].Text()));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// The consumer name must differ between running processes. It owns the claims in the group and
// begins the marks of UseSignature, where two processes with one name could take each other's mark
// for their own.
RedisStore::RedisStore(std::vector<Endpoint> nodes, RedisClusterOptions routing, std::string consumer)
    : redis_(std::move(nodes), routing), consumer_(std::move(consumer)) {}

RedisStore::~RedisStore() = default;

std::string RedisStore::PlayerKey(const std::string& player) { return "salvo:player:{" + player + "}"; }
// The tag is the board's name, so a board and a player's profile are usually on different slots.
// That is why a profile change reaches the rows through FollowPlayer and not in the same script.
std::string RedisStore::BoardKey(const std::string& board) { return "salvo:board:{" + board + "}"; }
// Appended after the braces, so it shares the board's slot; kEnter, kFollowPlayer and kAround need
// both keys in one script.
std::string RedisStore::BoardBestKey(const std::string& board) { return BoardKey(board) + ":best"; }

// Order 1 gives the head 001ffffffffffffe and order 2 gives 001ffffffffffffd. ZREVRANGE lists
// equal scores by falling member text, so order 1 comes first.
std::string RedisStore::Member(int64_t order, const std::string& player, int turn, const std::string& run,
                               const std::string& country, const std::string& nickname) {
    char head[17];
    // The zero padding makes text order equal number order and fixes the head at the 16 characters
    // that kEnter compares; the 17th byte of the buffer is the end mark.
    std::snprintf(head, sizeof head, "%016llx", static_cast<unsigned long long>(kOrderTop - order));
    return std::string(head) + "|" + player + "|" + std::to_string(turn) + "|" + run + "|" + country + "|" + nickname;
}

RedisResult RedisStore::Change(const RedisScript& script, const RedisArgs& keys, const RedisArgs& argv,
                               const char* what) {
    // The first key stands for them all, so the keys given must share one slot.
    const int slot = KeySlot::Of(keys.front());
    // Without a replica WAIT could not be met and would hold up each change for the full timeout.
    const bool replicated = redis_.ReplicasOf(slot) > 0;
    std::vector<RedisArgs> after;
    if (replicated) after.push_back({"WAIT", "1", std::to_string(kReplicaWaitMs)});
    // WAIT covers the writes made earlier on its own connection, so it is sent along with the
    // script and after it.
    std::vector<RedisResult> results = redis_.Eval(script, keys, argv, after);
    Check(results.front(), what);
    // A missing confirmation is only logged. The script has already taken effect on the master,
    // and an exception would tell the caller that the change was not made.
    if (replicated && results.back().Value().Integer().value_or(0) < 1) {
        std::fprintf(stderr, "salvo-server: no replica confirmed %s within %d ms; it is on the master's disk only\n",
                     what, kReplicaWaitMs);
    }
    return std::move(results.front());
}

// False means that the id belongs to a player with another nickname or creation time. The country
// is not compared: a repeat with another country returns true and leaves the stored one.
bool RedisStore::AddPlayer(const Player& p) {
    const RedisResult r = Change(kAddPlayer, {PlayerKey(p.id)},
                                 {p.nickname, p.country, std::to_string(p.created), p.hidden ? "1" : "0"},
                                 "adding a player");
    return r.Value().Integer() == 1;
}

std::optional<Player> RedisStore::FindPlayer(const std::string& id) {
    const RedisResult r = Must(redis_.Run(PlayerKey(id), {"HGETALL", PlayerKey(id)}), "reading a player");
    // HGETALL answers a missing key with an empty list and not with nil, so the size tells whether
    // the player exists.
    if (r.Value().Size() == 0) return std::nullopt;
    const auto f = Fields(r.Value());
    return Player{id, Get(f, "nickname"), Get(f, "country"), ToInt(Get(f, "created")), Get(f, "hidden") == "1"};
}

// Reads the profile afresh instead of taking values from the caller, so that Finish can use it to
// catch up with a rename made meanwhile. The row keeps its score, order, turn and run:
// "...|ann|40|r1|FR|Ann" becomes "...|ann|40|r1|DE|Anna".
void RedisStore::FollowPlayer(const std::string& player, const std::vector<std::string>& boards) {
    const std::optional<Player> p = FindPlayer(player);
    if (!p) return;
    // One script per board, as each has its own slot. If one throws, the boards after it keep
    // their old rows; running it again is harmless, since rows already in line are left alone.
    for (const std::string& board : boards) {
        Change(kFollowPlayer, {BoardKey(board), BoardBestKey(board)},
               {player, p->hidden ? "1" : "0", p->country, p->nickname}, "updating a player's row");
    }
}

bool RedisStore::RenamePlayer(const std::string& id, const std::string& nickname, const std::string& country) {
    const RedisResult r =
        Change(kChangePlayer, {PlayerKey(id), BoardsOfKey(id)}, {"rename", nickname, country}, "renaming a player");
    // The script's false arrives as nil and means an unknown player. A player without boards gives
    // an empty list and still counts as renamed.
    if (r.Value().IsNil()) return false;
    std::vector<std::string> boards;
    for (size_t i = 0; i < r.Value().Size(); ++i) boards.emplace_back(r.Value()[i].Text());
    // kChangePlayer writes the profile and reads the board list at once, while Finish extends the
    // list before it reads the profile. So either the new board is in this list, or Finish already
    // sees the new nickname.
    FollowPlayer(id, boards);
    return true;
}

// The empty strings only fill the places of nickname and country, which the script does not read
// for a hide.
bool RedisStore::HidePlayer(const std::string& id) {
    const RedisResult r = Change(kChangePlayer, {PlayerKey(id), BoardsOfKey(id)}, {"hide", "", ""}, "hiding a player");
    if (r.Value().IsNil()) return false;
    std::vector<std::string> boards;
    for (size_t i = 0; i < r.Value().Size(); ++i) boards.emplace_back(r.Value()[i].Text());
    // Takes the rows off now; runs decided later stay off because Finish tests the hidden mark.
    // The set of boards itself is not emptied.
    FollowPlayer(id, boards);
    return true;
}

SubmitResult RedisStore::SubmitRun(const Run& run) {
    const int queue = QueueOf(run.key.player);
    // The order matters: the first two values go into the queue entry, and from the third on they
    // are name and value pairs that the script passes to HSET as they are. The first value is
    // player:run, while the field named run holds the run's id alone.
    const RedisArgs argv = {run.key.player + ":" + run.key.run,
                            std::to_string(run.submitted),
                            "player", run.key.player,
                            "run", run.key.run,
                            "mode", run.mode,
                            "day", run.day,
                            "parent", run.parent,
                            "turn", std::to_string(run.turn),
                            "score", std::to_string(run.score),
                            "replay", run.replay,
                            "bodyHash", run.bodyHash,
                            "submitted", std::to_string(run.submitted),
                            "status", "0",
                            "attempts", "0"};
    const RedisResult r = Change(kSubmit, {RunKeyOf(run.key), QueueKey(queue)}, argv, "storing a run");
    // Nil means that the run was new. The copy gets the status and attempts the script has just
    // written, and no reason or decision time, which saves reading the hash back.
    if (r.Value().IsNil()) {
        Run stored = run;
        stored.status = RunStatus::Pending;
        stored.reason.clear();
        stored.decided = 0;
        stored.attempts = 0;
        return {SubmitResult::Outcome::Stored, std::move(stored)};
    }
    Run stored = ReadRun(Fields(r.Value()));
    // The run was there already and was neither changed nor queued again. An equal body hash marks
    // a resend, another one a different run under the same key; both get the stored run back.
    const auto outcome = stored.bodyHash == run.bodyHash ? SubmitResult::Outcome::Same : SubmitResult::Outcome::Conflict;
    return {outcome, std::move(stored)};
}

std::optional<Run> RedisStore::FindRun(const RunKey& key) {
    const std::string runKey = RunKeyOf(key);
    const RedisResult r = Must(redis_.Run(runKey, {"HGETALL", runKey}), "reading a run");
    if (r.Value().Size() == 0) return std::nullopt;
    return ReadRun(Fields(r.Value()));
}

// Redis measures how long an entry has been idle by its own clock, so the time passed in is not
// used. Each queue is tried once, and nullopt means that none gave a run.
std::optional<Claim> RedisStore::ClaimRun(int64_t, int timeoutSeconds) {
    // Widened before the multiplication, as 2147484 seconds in milliseconds no longer fit in 32
    // bits.
    const std::string timeoutMs = std::to_string(int64_t{timeoutSeconds} * 1000);
    // Relaxed order is enough, since the counter only spreads the starting points and guards no
    // other data.
    const unsigned start = nextQueue_.fetch_add(1, std::memory_order_relaxed);
    for (int i = 0; i < kQueues; ++i) {
        // A start of 14 visits 14, 15, 0 and so on up to 13. The counter may wrap: 2^32 is a
        // multiple of 16, so the rotation goes on unbroken.
        const int queue = static_cast<int>((start + static_cast<unsigned>(i)) % kQueues);
        // Decided runs left unfinished by a verifier that died are finished on the way.
        for (int finished = 0; finished < 64; ++finished) {
            const RedisResult r = Must(
                redis_.Eval(kClaim, {QueueKey(queue)}, {kGroup, consumer_, timeoutMs, RunPrefix(queue)}), "claiming a run");
            const RedisValue v = r.Value();
            // Nothing to take from this queue. The inner loop also ends after 64 finished runs, so
            // a long backlog in one queue cannot hold this call for good.
            if (v.IsNil()) break;
            const std::string runKey(v[1].Text());
            if (v[0].Text() == "finish") {
                // Uses the entry the script has just taken over. If this throws, the entry stays
                // pending under this consumer and lapses again later.
                Finish(runKey, std::string(v[2].Text()), queue);
                continue;
            }
            const RedisResult run = Must(redis_.Run(runKey, {"HGETALL", runKey}), "reading a claimed run");
            // The run's hash was gone by the time of this second read, so there is nothing to
            // verify and the search moves to the next queue.
            if (run.Value().Size() == 0) break;
            // The attempt comes from the script and not from the hash, which a newer claim may
            // have raised since. If attempt 1 lapses and another verifier gets attempt 2, kDecide
            // and kDefer turn the holder of attempt 1 away.
            return Claim{ReadRun(Fields(run.Value())), static_cast<int>(v[3].Integer().value_or(0))};
        }
    }
    return std::nullopt;
}

bool RedisStore::DeferRun(const Claim& claim, int64_t until) {
    // until is wall-clock time in seconds since the epoch, so it is set against system_clock.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    // With a timeout of 60 s and 45 s left, kDefer sets the idle time to 60000 - 45000 = 15000 ms,
    // and the entry lapses 45 s later. A time already past gives 0 left and lapses at once; a
    // deferral longer than the timeout is cut to the timeout. The sum holds as long as the
    // verifiers claim with the same timeout.
    const int64_t leftMs = std::max<int64_t>(0, until - now) * 1000;
    const RedisResult r = Change(kDefer, {RunKeyOf(claim.run.key), QueueKey(QueueOf(claim.run.key.player))},
                                 {std::to_string(claim.attempt), std::to_string(leftMs), kGroup, consumer_},
                                 "deferring a run");
    // False when the claim has been overtaken by a newer one or the run is already decided.
    return r.Value().Integer() == 1;
}

bool RedisStore::DecideRun(const Claim& claim, const Verdict& verdict, int64_t now) {
    const std::string runKey = RunKeyOf(claim.run.key);
    // A rejected run, or a verified one that belongs on no board, takes no number and is stored
    // with an empty board list and order 0.
    const bool ranked = verdict.verified && !verdict.boards.empty();
    // Taken before the decision so that entering the boards again after a crash keeps the place.
    int64_t order = 0;
    if (ranked) {
        // A number taken for a decision that is then refused leaves a gap, which does no harm
        // because only the order of the numbers counts. A second call for a ranked run takes a new
        // number, so kDecide does not see it as the same decision.
        order = Must(redis_.Run(kOrderKey, {"INCR", kOrderKey}), "numbering a verification").Value().Integer().value_or(0);
    }
    const RunStatus status = verdict.verified ? RunStatus::Verified : RunStatus::Rejected;
    const RedisResult r = Change(kDecide, {runKey},
                                 {std::to_string(claim.attempt), std::to_string(static_cast<int>(status)),
                                  verdict.verified ? std::string() : verdict.reason, std::to_string(now),
                                  std::to_string(verdict.endTurn), std::to_string(verdict.endScore),
                                  ranked ? Join(verdict.boards, ',') : std::string(), std::to_string(order)},
                                 "deciding a run");
    // The claim is no longer the latest or another decision stands, so the boards must not be
    // touched on the strength of this verdict.
    if (r.Value().Integer() != 1) return false;
    // Only Finish is inside the try. A failure of the decision itself has to reach the caller, who
    // could otherwise take the run for decided.
    try {
        Finish(runKey, "", QueueOf(claim.run.key.player));
    } catch (const StoreError& e) {
        // Decided all the same: the entry lapses and whoever takes it next enters the boards.
        std::fprintf(stderr, "salvo-server: %s is decided; its boards follow later: %s\n", runKey.c_str(), e.what());
    }
    return true;
}

// The steps run in a fixed order: list the boards, read the profile, enter the rows, follow the
// profile once more, acknowledge. Each can be repeated with the same result, so a run that broke
// off halfway is simply done again from the start.
void RedisStore::Finish(const std::string& runKey, const std::string& entry, int queue) {
    const RedisResult r = Must(redis_.Run(runKey, {"HGETALL", runKey}), "reading a decided run");
    const auto f = Fields(r.Value());
    const Run run = ReadRun(f);
    const std::string boardList = Get(f, "boards");
    // Tests the verdict and not run.status, which stays 0 until kFinish at the end of this method.
    const bool verified = Get(f, "verdict") == std::to_string(static_cast<int>(RunStatus::Verified));
    if (verified && !boardList.empty()) {
        const std::vector<std::string> boards = Split(boardList, ',');
        RedisArgs add = {"SADD", BoardsOfKey(run.key.player)};
        add.insert(add.end(), boards.begin(), boards.end());
        // Listed first, so a rename or a hide that runs meanwhile finds these boards.
        Must(redis_.Run(add[1], add), "listing a player's boards");
        const std::optional<Player> p = FindPlayer(run.key.player);
        // A hidden or unknown player gets no rows, but the run is still acknowledged below, or it
        // would come back on each lapse.
        if (p && !p->hidden) {
            // The order comes from the hash, so a repeat builds the same 16-character head and
            // kEnter leaves the row alone.
            const std::string member =
                Member(ToInt(Get(f, "order")), run.key.player, run.turn, run.key.run, p->country, p->nickname);
            // kEnter keeps one row per player: against a held 500, a new 480 is dropped, and so is
            // a new 500 with a later order, while 510 replaces the row.
            for (const std::string& board : boards) {
                Change(kEnter, {BoardKey(board), BoardBestKey(board)}, {run.key.player, std::to_string(run.score), member},
                       "entering a board");
            }
            // A rename or a hide that ran while the rows went in has the last word.
            FollowPlayer(run.key.player, boards);
        }
    }
    // DecideRun passes no entry, so the id that kSubmit saved with the run is used.
    const std::string id = entry.empty() ? Get(f, "entry") : entry;
    // Must come last. Once the entry is deleted no claim leads back here, and the status must not
    // show a verified run before its rows are in.
    Change(kFinish, {QueueKey(queue), runKey}, {kGroup, id}, "acknowledging a run");
}

// Asks the queues one after another, so the totals are no snapshot: runs may come and go between
// two answers.
QueueStats RedisStore::Queue() {
    QueueStats stats;
    for (int queue = 0; queue < kQueues; ++queue) {
        const RedisResult r = Must(redis_.Eval(kQueueStats, {QueueKey(queue)}, {}), "reading the queue");
        stats.length += r.Value()[0].Integer().value_or(0);
        // The second part of the answer is a list of at most one entry, itself an id followed by
        // its fields. An empty queue has none and adds nothing to the oldest time.
        const RedisValue first = r.Value()[1][0];
        if (first.IsNil()) continue;
        const int64_t submitted = ToInt(Get(Fields(first[1]), "submitted"));
        // 0 stands for no time found yet, so the first queue with an entry sets it and later ones
        // can only lower it.
        if (stats.oldestSubmitted == 0 || submitted < stats.oldestSubmitted) stats.oldestSubmitted = submitted;
    }
    return stats;
}

std::vector<BoardRow> RedisStore::Range(const std::string& board, int64_t offset, int count) {
    // Redis counts negative positions from the end, so these must not get through: offset 0 with
    // count 0 would ask for 0 to -1, the whole board.
    if (count <= 0 || offset < 0) return {};
    const std::string key = BoardKey(board);
    // The end is inclusive: offset 20 and count 10 ask for 20 to 29, and the first row gets rank
    // 21.
    const RedisResult r = Must(redis_.Run(key, {"ZREVRANGE", key, std::to_string(offset),
                                                std::to_string(offset + count - 1), "WITHSCORES"}),
                               "reading a board");
    return Rows(r.Value(), offset);
}

std::optional<BoardRow> RedisStore::Entry(const std::string& board, const std::string& player) {
    // With k = 0 the range shrinks to the player's own position, so at most one row comes back.
    std::vector<BoardRow> rows = Around(board, player, 0);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<BoardRow> RedisStore::Around(const std::string& board, const std::string& player, int k) {
    // Rank and rows are read in one script, so the player cannot move between the two. At the top
    // the range is cut: position 1 with k = 3 gives positions 0 to 4, five rows and not seven.
    const RedisResult r =
        Must(redis_.Eval(kAround, {BoardKey(board), BoardBestKey(board)}, {player, std::to_string(std::max(0, k))}),
             "reading a board");
    if (r.Value().IsNil()) return {};
    // The script returns the position it really started from, which Rows needs to number the rows
    // after such a cut.
    return Rows(r.Value()[1], r.Value()[0].Integer().value_or(0));
}

// Counts players and not runs, as kEnter removes a player's old row before adding a better one. A
// board nobody has entered gives 0.
int64_t RedisStore::BoardSize(const std::string& board) {
    const std::string key = BoardKey(board);
    return Must(redis_.Run(key, {"ZCARD", key}), "reading a board").Value().Integer().value_or(0);
}

uint64_t RedisStore::DaySeed(const std::string& day, uint64_t candidate) {
    const std::string key = "salvo:day:{" + day + "}";
    const bool replicated = redis_.ReplicasOf(KeySlot::Of(key)) > 0;
    // NX stores the candidate only if the day has no seed yet, and GET returns the seed that was
    // there. Servers that race for a new day so agree on the first one stored.
    std::vector<RedisArgs> commands = {{"SET", key, std::to_string(candidate), "NX", "GET"}};
    if (replicated) commands.push_back({"WAIT", "1", std::to_string(kReplicaWaitMs)});
    const std::vector<RedisResult> r = redis_.Pipeline(key, commands);
    Check(r.front(), "storing the day's seed");
    // Nil means that there was no seed before, so the candidate is now the day's seed.
    if (r.front().Value().IsNil()) return candidate;
    return static_cast<uint64_t>(r.front().Value().Integer().value_or(0));
}

// Unlike DaySeed this only reads: a day without a seed stays without one.
std::optional<uint64_t> RedisStore::FindDaySeed(const std::string& day) {
    const std::string key = "salvo:day:{" + day + "}";
    const RedisResult r = Must(redis_.Run(key, {"GET", key}), "reading the day's seed");
    if (r.Value().IsNil()) return std::nullopt;
    return static_cast<uint64_t>(r.Value().Integer().value_or(0));
}

bool RedisStore::UseSignature(const std::string& signature, int64_t expires, int64_t) {
    const std::string key = "salvo:sig:{" + signature + "}";
    // A mark of this call alone, so that a retry of it is told from another request.
    const std::string mark = consumer_ + ":" + std::to_string(marks_.fetch_add(1, std::memory_order_relaxed));
    // expires is an absolute time in seconds since the epoch (EXAT). Redis drops the key by itself
    // then, so the current time passed in is not needed.
    const RedisResult r = Must(redis_.Eval(kUseSignature, {key}, {mark, std::to_string(expires)}), "recording a signature");
    return r.Value().Integer() == 1;
}

std::vector<std::string> RedisStore::DurabilityProblems() {
    std::vector<std::string> problems;
    // The settings belong to each node, so every master is asked. The pattern fetches appendonly
    // and appendfsync in one call.
    for (const RedisResult& r : redis_.RunOnEveryMaster({"CONFIG", "GET", "append*"})) {
        if (!r.Ok()) {
            // A managed Redis may refuse CONFIG: then nobody here can tell.
            if (r.failure == RedisFailure::Server) {
                problems.push_back("cannot read the append-file settings (" + r.error + ")");
                continue;
            }
            // Other failures are thrown, since a master that did not answer must not pass for one
            // without problems.
            Fail("reading the append-file settings", r);
        }
        const auto f = Fields(r.Value());
        // How often the file is synced matters only when there is one, so a master adds at most
        // one line.
        if (Get(f, "appendonly") != "yes") problems.push_back("a master keeps no append file (appendonly no)");
        else if (Get(f, "appendfsync") != "always")
            problems.push_back("a master syncs its append file only every second or less (appendfsync " +
                               Get(f, "appendfsync") + "), so a crash of it can lose answered changes");
    }
    return problems;
}

}  // namespace server
