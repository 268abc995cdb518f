/*
 * Keeps players, runs, boards, day seeds and used signatures in one SQLite file. Reads borrow a
 * connection through Take and query it directly; changes go through Write, where one waiting
 * caller commits everything queued as a single transaction while the others sleep. A run enters by
 * SubmitRun, is handed out by ClaimRun, and is then put back by DeferRun or settled by DecideRun,
 * which enters verified scores on the boards. Board rows and their bucket counts must change in
 * the same transaction, because ranks and board sizes are worked out from the counts.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>

namespace server {

namespace {

// Run at every start; IF NOT EXISTS leaves existing tables alone, so a column added here does not
// reach a database that already has the table. New runs get status 0, the value the claim and
// queue queries look for, and runs_pending indexes just those rows. board_buckets holds how many
// board_rows of a board fall in each score bucket.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY, nickname TEXT NOT NULL, country TEXT NOT NULL,
  created INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS runs(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  player TEXT NOT NULL, run TEXT NOT NULL, mode TEXT NOT NULL, day TEXT NOT NULL, parent TEXT NOT NULL,
  turn INTEGER NOT NULL, score INTEGER NOT NULL, replay BLOB NOT NULL, body_hash TEXT NOT NULL,
  submitted INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '',
  decided INTEGER NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0,
  available INTEGER NOT NULL DEFAULT 0, end_turn INTEGER NOT NULL DEFAULT 0,
  end_score INTEGER NOT NULL DEFAULT 0,
  UNIQUE(player, run));
CREATE INDEX IF NOT EXISTS runs_pending ON runs(seq) WHERE status = 0;
CREATE TABLE IF NOT EXISTS board_rows(
  board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, turn INTEGER NOT NULL,
  verified INTEGER NOT NULL, run TEXT NOT NULL, rank_key INTEGER NOT NULL,
  PRIMARY KEY(board, player)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS board_order ON board_rows(board, rank_key DESC);
CREATE TABLE IF NOT EXISTS board_buckets(
  board TEXT NOT NULL, bucket INTEGER NOT NULL, rows INTEGER NOT NULL,
  PRIMARY KEY(board, bucket)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS days(day TEXT PRIMARY KEY, seed INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS signatures(signature TEXT PRIMARY KEY, expires INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS signatures_expiry ON signatures(expires);
)";

// ReadRun reads these by position, so a column added or moved here has to move there too.
constexpr const char* kRunColumns =
    "player, run, mode, day, parent, turn, score, replay, body_hash, submitted, status, reason, decided, "
    "attempts, end_turn, end_score";

// How long a writer waits for another process's write before the call fails.
constexpr int kBusyMilliseconds = 10000;

// Reads the connection's latest error, so it has to be called before anything else uses that
// connection.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

// A prepared statement of a connection: bound, stepped and reset by one owner at a time.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // The prepared statement stays in the connection's cache, so it is handed back clean. The
    // reset also ends a read still in progress; without it a pooled connection would go on holding
    // its old view of the database.
    ~Statement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound. An
        // empty string is bound as empty text rather than NULL, which the NOT NULL columns need.
        Check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Blob(int i, const std::string& bytes) {
        Check(sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int i, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, i, value));
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Anything but a row or the end throws, including a lock that was not released within
        // kBusyMilliseconds. Fail does not return, so no value is needed after it.
        Fail(db_, "step");
    }
    void Run() {
        while (Step()) {}
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        // The length comes from the column, so zero bytes inside a replay survive. NULL and a
        // zero-length blob both give a null pointer, read here as an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) Fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// One SQLite handle with its cache of prepared statements. It is opened with SQLITE_OPEN_NOMUTEX,
// so SQLite does no locking for it and only one thread may use it at a time; a Lease gives that by
// taking it out of the idle list.
class SqliteStore::Connection {
public:
    explicit Connection(const std::filesystem::path& file) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open can still leave a handle that carries the message and has to be
            // closed; the destructor does not run when the constructor throws. With no handle at
            // all, the text comes from the result code.
            const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw StoreError("cannot open " + file.string() + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
        // In WAL mode readers go on while a commit is being written. With synchronous=FULL each
        // commit is synced to disk, which is why Write shares one commit among many callers.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : "unknown";
            sqlite3_free(message);
            throw StoreError(std::string("cannot run ") + sql + ": " + why);
        }
    }
    // The statement for sql, prepared once per connection.
    Statement Prepare(const char* sql) {
        // The map compares addresses, not text, so sql must be a literal or a static string that
        // stays in place for the life of the connection. Two live Statements from the same sql
        // would share one cursor and its bindings, so the first must be gone before the next is
        // prepared. A failed prepare leaves a null entry, which the next call tries again.
        sqlite3_stmt*& stmt = statements_[sql];
        if (!stmt && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            Fail(db_, std::string("prepare ") + sql);
        return Statement(db_, stmt);
    }
    int Changes() const { return sqlite3_changes(db_); }

private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

Run ReadRun(const Statement& s) {
    Run r;
    r.key.player = s.Text(0);
    r.key.run = s.Text(1);
    r.mode = s.Text(2);
    r.day = s.Text(3);
    r.parent = s.Text(4);
    r.turn = static_cast<int>(s.Int(5));
    r.score = static_cast<int>(s.Int(6));
    r.replay = s.Text(7);
    r.bodyHash = s.Text(8);
    r.submitted = s.Int(9);
    r.status = static_cast<RunStatus>(s.Int(10));
    r.reason = s.Text(11);
    r.decided = s.Int(12);
    r.attempts = static_cast<int>(s.Int(13));
    r.endTurn = static_cast<int>(s.Int(14));
    r.endScore = static_cast<int>(s.Int(15));
    return r;
}

std::optional<Run> LoadRun(SqliteStore::Connection& c, const RunKey& key) {
    // Static so that c_str() gives the same address on each call, as the cache in Prepare
    // requires.
    static const std::string sql = std::string("SELECT ") + kRunColumns + " FROM runs WHERE player = ? AND run = ?";
    Statement s = c.Prepare(sql.c_str());
    s.Bind(1, key.player).Bind(2, key.run);
    if (!s.Step()) return std::nullopt;
    return ReadRun(s);
}

// The run's row, when the claim is still its latest and it is pending.
bool ClaimHolds(SqliteStore::Connection& c, const Claim& claim) {
    Statement s = c.Prepare("SELECT 1 FROM runs WHERE player = ? AND run = ? AND status = 0 AND attempts = ?");
    s.Bind(1, claim.run.key.player).Bind(2, claim.run.key.run).Bind(3, claim.attempt);
    return s.Step();
}

// Adds one to the named counter and returns the new value, 1 on the first call. The step belongs
// to the surrounding transaction, so a change that is rolled back gives its number back.
int64_t NextCounter(SqliteStore::Connection& c, const std::string& name) {
    Statement s = c.Prepare(
        "INSERT INTO counters(name, value) VALUES(?, 1) ON CONFLICT(name) DO UPDATE SET value = value + 1 "
        "RETURNING value");
    s.Bind(1, name);
    if (!s.Step()) throw StoreError("counter " + name + " returned nothing");
    return s.Int(0);
}

// Adds change to the count of the bucket that holds score, creating the bucket's row when it is
// the first. It must run with each insert, removal or score change in board_rows; otherwise RankOf
// and BoardSize drift from the real rows.
void CountInBucket(SqliteStore::Connection& c, const std::string& board, int score, int change) {
    Statement s = c.Prepare(
        "INSERT INTO board_buckets(board, bucket, rows) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(board, bucket) DO UPDATE SET rows = rows + ?3");
    s.Bind(1, board).Bind(2, SqliteStore::Bucket(score)).Bind(3, change);
    s.Run();
}

// Enters a verified run on a board unless the player's row there is at least as good.
void EnterBoard(SqliteStore::Connection& c, const std::string& board, const Run& run, int64_t order) {
    std::optional<int> old;
    {
        Statement s = c.Prepare("SELECT score FROM board_rows WHERE board = ? AND player = ?");
        s.Bind(1, board).Bind(2, run.key.player);
        if (s.Step()) old = static_cast<int>(s.Int(0));
    }
    // An equal score keeps the old row, and with it the earlier place among ties.
    if (old && *old >= run.score) return;
    Statement s = c.Prepare(
        "INSERT INTO board_rows(board, player, score, turn, verified, run, rank_key) VALUES(?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, turn = excluded.turn, "
        "verified = excluded.verified, run = excluded.run, rank_key = excluded.rank_key");
    s.Bind(1, board).Bind(2, run.key.player).Bind(3, run.score).Bind(4, run.turn).Bind(5, order).Bind(6, run.key.run);
    s.Bind(7, SqliteStore::RankKey(run.score, order));
    s.Run();
    // The old score leaves its bucket before the new one is counted. When both fall in the same
    // bucket the count ends unchanged; for a first entry only the +1 applies.
    if (old) CountInBucket(c, board, *old, -1);
    CountInBucket(c, board, run.score, 1);
}

constexpr const char* kRowColumns =
    "SELECT b.player, p.nickname, p.country, b.score, b.turn, b.run, b.rank_key FROM board_rows b "
    "JOIN players p ON p.id = b.player ";

BoardRow ReadRow(const Statement& s, int64_t rank) {
    return {rank, s.Text(0), s.Text(1), s.Text(2), static_cast<int>(s.Int(3)), static_cast<int>(s.Int(4)), s.Text(5)};
}

// Rank of the row with this key: the rows of higher buckets, counted, and the better rows of its own.
int64_t RankOf(SqliteStore::Connection& c, const std::string& board, int score, int64_t key) {
    Statement s = c.Prepare(
        "SELECT coalesce((SELECT sum(rows) FROM board_buckets WHERE board = ?1 AND bucket > ?2), 0) + "
        "(SELECT count(*) FROM board_rows WHERE board = ?1 AND rank_key > ?3 AND rank_key < ?4)");
    // The upper bound is the lowest key of the next bucket: INT64_MAX is clamped in RankKey, which
    // makes the low 32 bits zero. So only rows of the player's own bucket are counted one by one.
    // With 40 rows in higher buckets and 2 better ones in this bucket, the rank is 42 + 1 = 43.
    const int64_t bucket = SqliteStore::Bucket(score);
    s.Bind(1, board).Bind(2, bucket).Bind(3, key).Bind(
        4, SqliteStore::RankKey((bucket + 1) << SqliteStore::kBucketBits, INT64_MAX));
    return s.Step() ? s.Int(0) + 1 : 0;
}

}  // namespace

SqliteStore::Lease::Lease(SqliteStore& store, std::unique_ptr<Connection> connection)
    : store_(store), connection_(std::move(connection)) {}

// Puts the connection back for the next Take. A Statement made from it must be destroyed first, so
// methods declare the Lease before their Statements; the store must outlive its leases.
SqliteStore::Lease::~Lease() {
    const std::lock_guard lock(store_.mutex_);
    store_.idle_.push_back(std::move(connection_));
}

SqliteStore::Lease SqliteStore::Take() {
    {
        const std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Connection> c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    // No connection is idle, so a new one is opened, outside the lock so that others need not wait
    // for it. The pool thus grows to the largest number in use at once.
    return Lease(*this, std::make_unique<Connection>(file_));
}

SqliteStore::SqliteStore(const std::filesystem::path& dir) : file_(dir / "salvo.db") {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw StoreError("cannot make the data folder " + dir.string() + ": " + ec.message());
    Write([](Connection& c) { c.Exec(kSchema); });
}

// Defined here because destroying the idle connections needs the complete Connection type.
SqliteStore::~SqliteStore() = default;

// One change waiting for the next commit.
struct SqliteStore::Job {
    // A reference, not a copy: the Job and the function live in the waiting caller's Write, which
    // does not return before done is set.
    const std::function<void(Connection&)>& work;
    std::exception_ptr error;
    bool done = false;
};

// Queues work and returns once it is committed, or throws the error that kept it from being
// stored. The work may run on another caller's thread, but its captured locals stay valid because
// their owner is blocked here. Work must not call Write itself: it would wait for the very commit
// that is running it. Values set by work count only when Write returns normally.
void SqliteStore::Write(const std::function<void(Connection&)>& work) {
    Job job{work, nullptr, false};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&job);
    while (!job.done) {
        if (writing_) {
            committed_.wait(lock);
            continue;
        }
        // No commit runs: this caller commits everything queued so far, its own change included.
        writing_ = true;
        std::vector<Job*> batch(queue_.begin(), queue_.end());
        queue_.clear();
        // Unlocked during the commit so that others can queue meanwhile; they form the next batch.
        // If A commits while B and C arrive, one of those two then commits both.
        lock.unlock();
        Commit(batch);
        lock.lock();
        for (Job* j : batch) j->done = true;
        writing_ = false;
        committed_.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
}

void SqliteStore::Commit(const std::vector<Job*>& batch) {
    try {
        Lease c = Take();
        // Takes the write lock at the start, so waiting for another process happens here and not
        // halfway, when a read would have to turn into a write.
        c->Exec("BEGIN IMMEDIATE");
        for (Job* job : batch) {
            // Each change in a savepoint of its own: one that fails is undone alone.
            c->Exec("SAVEPOINT job");
            try {
                job->work(*c);
                c->Exec("RELEASE job");
            } catch (...) {
                job->error = std::current_exception();
                // ROLLBACK TO undoes the job's changes but keeps the savepoint open, so RELEASE
                // has to follow. The other jobs of the batch go on.
                c->Exec("ROLLBACK TO job");
                c->Exec("RELEASE job");
            }
        }
        try {
            c->Exec("COMMIT");
        } catch (...) {
            try {
                // Ends the transaction, so that the connection does not return to the pool with it
                // still open.
                c->Exec("ROLLBACK");
            } catch (const StoreError&) {
                // SQLite rolled it back itself.
            }
            throw;
        }
    } catch (...) {
        // Nothing of the batch is stored: every caller hears so.
        for (Job* job : batch)
            if (!job->error) job->error = std::current_exception();
    }
}

bool SqliteStore::AddPlayer(const Player& p) {
    bool added = false;
    Write([&](Connection& c) {
        Statement s = c.Prepare(
            "INSERT INTO players(id, nickname, country, created, hidden) VALUES(?, ?, ?, ?, ?) "
            "ON CONFLICT DO NOTHING");
        s.Bind(1, p.id).Bind(2, p.nickname).Bind(3, p.country).Bind(4, p.created).Bind(5, p.hidden ? 1 : 0);
        s.Run();
        // An id already present makes the insert do nothing, which counts as 0 changes, so the
        // existing player stays as it was.
        added = c.Changes() == 1;
    });
    return added;
}

std::optional<Player> SqliteStore::FindPlayer(const std::string& id) {
    Lease c = Take();
    Statement s = c->Prepare("SELECT id, nickname, country, created, hidden FROM players WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return Player{s.Text(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4) != 0};
}

bool SqliteStore::RenamePlayer(const std::string& id, const std::string& nickname, const std::string& country) {
    bool renamed = false;
    Write([&](Connection& c) {
        // An empty country keeps the stored one; it is bound twice, once for the test and once for
        // the value. SQLite counts a matched row as changed even when the values are the same, so
        // false means the id is unknown.
        Statement s = c.Prepare(
            "UPDATE players SET nickname = ?, country = CASE WHEN ? = '' THEN country ELSE ? END WHERE id = ?");
        s.Bind(1, nickname).Bind(2, country).Bind(3, country).Bind(4, id);
        s.Run();
        renamed = c.Changes() == 1;
    });
    return renamed;
}

bool SqliteStore::HidePlayer(const std::string& id) {
    bool hidden = false;
    Write([&](Connection& c) {
        {
            Statement s = c.Prepare("UPDATE players SET hidden = 1 WHERE id = ?");
            s.Bind(1, id);
            s.Run();
        }
        // Unknown id. A player who is already hidden still counts as changed, so hiding twice
        // returns true.
        if (c.Changes() != 1) return;
        hidden = true;
        std::vector<std::pair<std::string, int>> rows;
        {
            // The deleted rows are collected with their scores, so that each can then be taken out
            // of its bucket. The runs stay, and DecideRun checks the hidden flag before it enters
            // later ones.
            Statement s = c.Prepare("DELETE FROM board_rows WHERE player = ? RETURNING board, score");
            s.Bind(1, id);
            while (s.Step()) rows.emplace_back(s.Text(0), static_cast<int>(s.Int(1)));
        }
        for (const auto& [board, score] : rows) CountInBucket(c, board, score, -1);
    });
    return hidden;
}

SubmitResult SqliteStore::SubmitRun(const Run& run) {
    SubmitResult result;
    Write([&](Connection& c) {
        // Sending the same run again is harmless: an equal body hash gives Same with the stored
        // run and its present status, another hash gives Conflict. Lookup and insert share the
        // write transaction, so two submissions of one key cannot both find it free.
        if (std::optional<Run> stored = LoadRun(c, run.key)) {
            result.outcome =
                stored->bodyHash == run.bodyHash ? SubmitResult::Outcome::Same : SubmitResult::Outcome::Conflict;
            result.run = std::move(*stored);
            return;
        }
        Statement s = c.Prepare(
            "INSERT INTO runs(player, run, mode, day, parent, turn, score, replay, body_hash, submitted, available) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        s.Bind(1, run.key.player).Bind(2, run.key.run).Bind(3, run.mode).Bind(4, run.day).Bind(5, run.parent);
        s.Bind(6, run.turn).Bind(7, run.score).Blob(8, run.replay).Bind(9, run.bodyHash).Bind(10, run.submitted);
        s.Run();
        result.outcome = SubmitResult::Outcome::Stored;
        result.run = run;
        // The insert leaves these columns to their defaults whatever the caller passed, so the
        // returned copy is set to match.
        result.run.status = RunStatus::Pending;
        result.run.reason.clear();
        result.run.decided = 0;
        result.run.attempts = 0;
    });
    return result;
}

std::optional<Run> SqliteStore::FindRun(const RunKey& key) {
    Lease c = Take();
    return LoadRun(*c, key);
}

// Hands out the oldest pending run that is available, or nothing. The claim is a lease: with now
// 1000 and a timeout of 120 the run is hidden from other claims until 1120. From then on it can be
// claimed again as attempt 2, and ClaimHolds refuses the holder of attempt 1.
std::optional<Claim> SqliteStore::ClaimRun(int64_t now, int timeoutSeconds) {
    std::optional<Claim> claim;
    Write([&](Connection& c) {
        int64_t seq = 0;
        RunKey key;
        {
            Statement s =
                c.Prepare("SELECT seq, player, run FROM runs WHERE status = 0 AND available <= ? ORDER BY seq LIMIT 1");
            s.Bind(1, now);
            if (!s.Step()) return;
            seq = s.Int(0);
            key = {s.Text(1), s.Text(2)};
        }
        {
            Statement s = c.Prepare("UPDATE runs SET attempts = attempts + 1, available = ? WHERE seq = ?");
            s.Bind(1, now + timeoutSeconds).Bind(2, seq);
            s.Run();
        }
        // Read after the update, so attempts includes this claim and serves as its number.
        std::optional<Run> claimed = LoadRun(c, key);
        if (!claimed) throw StoreError("a claimed run vanished");
        claim = Claim{*claimed, claimed->attempts};
    });
    return claim;
}

// Sets when the run may be claimed again. The attempt stays counted, and false means that a newer
// claim or a verdict has overtaken this one.
bool SqliteStore::DeferRun(const Claim& claim, int64_t until) {
    bool deferred = false;
    Write([&](Connection& c) {
        if (!ClaimHolds(c, claim)) return;
        Statement s = c.Prepare("UPDATE runs SET available = ? WHERE player = ? AND run = ?");
        s.Bind(1, until).Bind(2, claim.run.key.player).Bind(3, claim.run.key.run);
        s.Run();
        deferred = true;
    });
    return deferred;
}

bool SqliteStore::DecideRun(const Claim& claim, const Verdict& verdict, int64_t now) {
    bool decided = false;
    Write([&](Connection& c) {
        // A verdict is taken once, from the latest claim; a late or repeated one returns false and
        // changes nothing.
        if (!ClaimHolds(c, claim)) return;
        {
            Statement s = c.Prepare(
                "UPDATE runs SET status = ?, reason = ?, decided = ?, end_turn = ?, end_score = ? "
                "WHERE player = ? AND run = ?");
            s.Bind(1, static_cast<int64_t>(verdict.verified ? RunStatus::Verified : RunStatus::Rejected));
            s.Bind(2, verdict.verified ? std::string() : verdict.reason).Bind(3, now);
            s.Bind(4, verdict.endTurn).Bind(5, verdict.endScore);
            s.Bind(6, claim.run.key.player).Bind(7, claim.run.key.run);
            s.Run();
        }
        decided = true;
        if (!verdict.verified || verdict.boards.empty()) return;
        {
            Statement s = c.Prepare("SELECT hidden FROM players WHERE id = ?");
            s.Bind(1, claim.run.key.player);
            // The run stays verified but enters no board. As hiding is also a write, it comes
            // either before this check or after the rows are in, where HidePlayer deletes them.
            if (s.Step() && s.Int(0) != 0) return;
        }
        // One number serves all boards of this verdict. The rows take score and turn from the
        // claimed run; the verdict's end values go only into the runs row.
        const int64_t order = NextCounter(c, "verified");
        for (const std::string& board : verdict.boards) EnterBoard(c, board, claim.run, order);
    });
    return decided;
}

QueueStats SqliteStore::Queue() {
    Lease c = Take();
    // min over no rows is NULL, so an empty queue reports 0 for both.
    Statement s = c->Prepare("SELECT count(*), coalesce(min(submitted), 0) FROM runs WHERE status = 0");
    if (!s.Step()) return {};
    return {s.Int(0), s.Int(1)};
}

std::vector<BoardRow> SqliteStore::Range(const std::string& board, int64_t offset, int count) {
    std::vector<BoardRow> rows;
    // SQLite reads a negative LIMIT as no limit, so such a count must not reach the query.
    if (count <= 0 || offset < 0) return rows;
    Lease c = Take();
    static const std::string sql =
        std::string(kRowColumns) + "WHERE b.board = ? ORDER BY b.rank_key DESC LIMIT ? OFFSET ?";
    Statement s = c->Prepare(sql.c_str());
    s.Bind(1, board).Bind(2, count).Bind(3, offset);
    // Ranks follow from the position: offset 20 starts at rank 21.
    int64_t rank = offset;
    while (s.Step()) rows.push_back(ReadRow(s, ++rank));
    return rows;
}

std::optional<BoardRow> SqliteStore::Entry(const std::string& board, const std::string& player) {
    Lease c = Take();
    static const std::string sql = std::string(kRowColumns) + "WHERE b.board = ? AND b.player = ?";
    BoardRow row;
    int64_t key = 0;
    {
        Statement s = c->Prepare(sql.c_str());
        s.Bind(1, board).Bind(2, player);
        if (!s.Step()) return std::nullopt;
        row = ReadRow(s, 0);
        key = s.Int(6);
    }
    // The key is copied out above, so the first statement is already reset when RankOf queries the
    // same connection.
    row.rank = RankOf(*c, board, row.score, key);
    return row;
}

std::vector<BoardRow> SqliteStore::Around(const std::string& board, const std::string& player, int k) {
    std::vector<BoardRow> rows;
    Lease c = Take();
    static const std::string me = std::string(kRowColumns) + "WHERE b.board = ? AND b.player = ?";
    static const std::string above =
        std::string(kRowColumns) + "WHERE b.board = ? AND b.rank_key > ? ORDER BY b.rank_key LIMIT ?";
    static const std::string below =
        std::string(kRowColumns) + "WHERE b.board = ? AND b.rank_key < ? ORDER BY b.rank_key DESC LIMIT ?";
    BoardRow mine;
    int64_t key = 0;
    {
        Statement s = c->Prepare(me.c_str());
        s.Bind(1, board).Bind(2, player);
        if (!s.Step()) return rows;
        mine = ReadRow(s, 0);
        key = s.Int(6);
    }
    mine.rank = RankOf(*c, board, mine.score, key);
    {
        Statement s = c->Prepare(above.c_str());
        s.Bind(1, board).Bind(2, key).Bind(3, k);
        // Rows above come nearest first, so ranks count down and the list is then reversed. For
        // rank 10 and k = 2 it reads 9, 8, turns them into 8, 9, and adds 10, 11, 12.
        for (int64_t rank = mine.rank - 1; s.Step(); --rank) rows.push_back(ReadRow(s, rank));
        std::reverse(rows.begin(), rows.end());
    }
    rows.push_back(mine);
    Statement s = c->Prepare(below.c_str());
    s.Bind(1, board).Bind(2, key).Bind(3, k);
    for (int64_t rank = mine.rank + 1; s.Step(); ++rank) rows.push_back(ReadRow(s, rank));
    return rows;
}

// Adds up the bucket counts instead of counting rows; a board without entries gives 0.
int64_t SqliteStore::BoardSize(const std::string& board) {
    Lease c = Take();
    Statement s = c->Prepare("SELECT coalesce(sum(rows), 0) FROM board_buckets WHERE board = ?");
    s.Bind(1, board);
    return s.Step() ? s.Int(0) : 0;
}

int64_t SqliteStore::RankKey(int64_t score, int64_t verified) {
    // Higher scores first, then the earlier verified: the order counter fits in 32 bits.
    return (score << 32) | (0xffffffffll - std::min<int64_t>(verified, 0xffffffffll));
}

int64_t SqliteStore::Bucket(int64_t score) { return score >> kBucketBits; }

// The first candidate stored for a day wins, and later callers get that seed instead of their own.
// The casts to and from int64_t keep all 64 bits, though SQLite holds the number as signed.
uint64_t SqliteStore::DaySeed(const std::string& day, uint64_t candidate) {
    uint64_t seed = 0;
    Write([&](Connection& c) {
        {
            Statement s = c.Prepare("INSERT INTO days(day, seed) VALUES(?, ?) ON CONFLICT DO NOTHING");
            s.Bind(1, day).Bind(2, static_cast<int64_t>(candidate));
            s.Run();
        }
        Statement s = c.Prepare("SELECT seed FROM days WHERE day = ?");
        s.Bind(1, day);
        if (!s.Step()) throw StoreError("the seed of " + day + " vanished");
        seed = static_cast<uint64_t>(s.Int(0));
    });
    return seed;
}

std::optional<uint64_t> SqliteStore::FindDaySeed(const std::string& day) {
    Lease c = Take();
    Statement s = c->Prepare("SELECT seed FROM days WHERE day = ?");
    s.Bind(1, day);
    if (!s.Step()) return std::nullopt;
    return static_cast<uint64_t>(s.Int(0));
}

// True the first time a signature is seen, false while it is still stored. Once pruned it would
// count as new, so expires must cover the whole time its request can be accepted.
bool SqliteStore::UseSignature(const std::string& signature, int64_t expires, int64_t now) {
    bool prune = false;
    {
        // Released before Write, because Commit locks mutex_ again in Take. At most one caller in
        // 60 seconds, by the passed time, does the pruning.
        const std::lock_guard lock(mutex_);
        if (now - lastPrune_ >= 60) {
            lastPrune_ = now;
            prune = true;
        }
    }
    bool fresh = false;
    Write([&](Connection& c) {
        if (prune) {
            Statement s = c.Prepare("DELETE FROM signatures WHERE expires < ?");
            s.Bind(1, now);
            s.Run();
        }
        Statement s = c.Prepare("INSERT INTO signatures(signature, expires) VALUES(?, ?) ON CONFLICT DO NOTHING");
        s.Bind(1, signature).Bind(2, expires);
        s.Run();
        // Changes reports the latest statement, here the insert and not the pruning.
        fresh = c.Changes() == 1;
    });
    return fresh;
}

}  // namespace server
