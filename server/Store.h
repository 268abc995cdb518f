#pragma once
// What the service keeps: players, submitted runs and their verification, the boards, the day
// seeds and the signatures already used. One interface, two stores (SQLite in a data folder,
// Redis to scale out); the HTTP layer and the verifiers only ever talk to this.
//
// Every method is safe to call from many threads at once, and every change it makes is durable
// when it returns (committed and synced): the API answers only after that. A store that cannot
// do its work throws StoreError; nothing else is thrown.
//
// Times are Unix seconds (UTC). Ids and board names are opaque strings to the store: the server
// makes them (boards "all", "week-2027-W01", "day-2027-01-02").

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// The store could not do what was asked (I/O, full disk, lost connection, corrupt data).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Player {
    // Made by the server (32 lower-case hex digits); the player's secret is derived from it.
    std::string id;
    std::string nickname;
    // Country code as the client sent it ("kr", "de"; may be empty).
    std::string country;
    int64_t created = 0;
    // Taken off every board by an operator (kept, never deleted).
    bool hidden = false;
};

enum class RunStatus { Pending, Verified, Rejected };

// A run is named by its player and the id the player's client made for it.
struct RunKey {
    std::string player;
    std::string run;

    bool operator==(const RunKey&) const = default;
};

struct Run {
    RunKey key;
    // "classic" or "daily".
    std::string mode;
    // A daily run's day, "YYYY-MM-DD"; empty for classic.
    std::string day;
    // Client id of the run this one continues (same player); empty for none.
    std::string parent;
    // What the player claims the run reached.
    int turn = 0;
    int score = 0;
    // The record's bytes (decoded from the request's base64).
    std::string replay;
    // SHA-256 (hex) of the exact request body: the same run sent again with the same body is the
    // same submission, with another body a conflict.
    std::string bodyHash;
    int64_t submitted = 0;

    RunStatus status = RunStatus::Pending;
    // Why it was rejected ("" otherwise).
    std::string reason;
    // When verified or rejected; 0 while pending.
    int64_t decided = 0;
    // Claims handed out so far (see Claim).
    int attempts = 0;
    // What the replay ended with (verified runs): a child run must start from these halved.
    int endTurn = 0;
    int endScore = 0;
};

// A pending run handed to one verifier. Only the verifier holding the latest claim of a run can
// decide it; a claim not decided within its timeout lapses and the run is handed out again.
struct Claim {
    Run run;
    // The run's attempts count at this claim; names the claim.
    int attempt = 0;
};

// What a verifier found.
struct Verdict {
    bool verified = false;
    // Why not (rejected runs).
    std::string reason;
    int endTurn = 0;
    int endScore = 0;
    // Boards a verified run enters, each holding the player's best only.
    std::vector<std::string> boards;
};

struct SubmitResult {
    enum class Outcome {
        // Stored now (durably) as pending.
        Stored,
        // Already stored with the same body: nothing changed; `run` is the stored one.
        Same,
        // Already stored with another body: nothing changed; `run` is the stored one.
        Conflict,
    };
    Outcome outcome = Outcome::Stored;
    Run run;
};

// One row of a board: the ranking list's shape, plus who and which run.
struct BoardRow {
    // 1 for the best.
    int64_t rank = 0;
    std::string player;
    std::string nickname;
    std::string country;
    int score = 0;
    int turn = 0;
    // The run that set the row.
    std::string run;
};

struct QueueStats {
    // Pending runs, claimed or not.
    int64_t length = 0;
    // Submission time of the oldest pending run; 0 when none.
    int64_t oldestSubmitted = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // ---- players ----
    // Stores a new player; false when the id is taken (nothing changed).
    virtual bool AddPlayer(const Player& player) = 0;
    // The player with this id, or none.
    virtual std::optional<Player> FindPlayer(const std::string& id) = 0;
    // Sets the nickname (and the country unless empty); false for an unknown player.
    virtual bool RenamePlayer(const std::string& id, const std::string& nickname, const std::string& country) = 0;
    // Marks the player hidden and takes every row of theirs off every board; later verified runs
    // of theirs enter no board. False for an unknown player.
    virtual bool HidePlayer(const std::string& id) = 0;

    // ---- runs ----
    // Stores a submitted run as pending, unless one with the same key exists (see SubmitResult).
    virtual SubmitResult SubmitRun(const Run& run) = 0;
    // The run with this key, or none.
    virtual std::optional<Run> FindRun(const RunKey& key) = 0;

    // ---- verification queue ----
    // Hands the oldest pending run that is free (never claimed, or its claim lapsed, or deferred
    // until no later than now) to a verifier, claimed until now + timeoutSeconds; none when there
    // is no such run.
    virtual std::optional<Claim> ClaimRun(int64_t now, int timeoutSeconds) = 0;
    // Gives a claimed run back to wait until `until` (a child whose parent is still pending).
    // False (nothing changed) when the claim is no longer the run's latest or the run is decided.
    virtual bool DeferRun(const Claim& claim, int64_t until) = 0;
    // Decides a claimed run at `now`: verified (and entered on the verdict's boards, each keeping
    // the player's better row: higher score, equal scores keep the earlier) or rejected, all in
    // one change. False (nothing changed) when the claim is no longer the run's latest or the
    // run is already decided: a run is decided exactly once.
    virtual bool DecideRun(const Claim& claim, const Verdict& verdict, int64_t now) = 0;
    // Length of the queue and its oldest entry.
    virtual QueueStats Queue() = 0;

    // ---- boards ----
    // Rows from rank offset + 1 on, at most count, best first: higher score first, equal scores
    // by the earlier verified run. Hidden players are on no board.
    virtual std::vector<BoardRow> Range(const std::string& board, int64_t offset, int count) = 0;
    // The player's row on the board with its rank, or none.
    virtual std::optional<BoardRow> Entry(const std::string& board, const std::string& player) = 0;
    // The player's row with up to k rows above and k below it, best first, ranks set; empty when
    // the player is not on the board.
    virtual std::vector<BoardRow> Around(const std::string& board, const std::string& player, int k) = 0;
    // Rows on the board.
    virtual int64_t BoardSize(const std::string& board) = 0;

    // ---- the daily seed ----
    // The seed of the day ("YYYY-MM-DD"): the stored one, or `candidate` stored now when the day
    // has none yet. Every caller of one day gets the same seed.
    virtual uint64_t DaySeed(const std::string& day, uint64_t candidate) = 0;
    // The seed stored for the day, or none (nobody asked for it yet).
    virtual std::optional<uint64_t> FindDaySeed(const std::string& day) = 0;

    // ---- replay protection ----
    // Records a signature as used until `expires`; false when it was used already. Entries past
    // their expiry may be forgotten (a request that old is refused by its time anyway).
    virtual bool UseSignature(const std::string& signature, int64_t expires, int64_t now) = 0;
};

}  // namespace server
