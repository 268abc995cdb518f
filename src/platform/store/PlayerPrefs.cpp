#include "platform/store/PlayerPrefs.h"

#include "platform/core/AppInfo.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

#ifdef __EMSCRIPTEN__
// In the browser the profile file lives in memory until the page copies it to IndexedDB; every
// commit asks the page for that copy, which it makes once the commit has ended.
int FlushAfterCommit(void*) {
    EM_ASM({
        if (Module.salvoFlush) Module.salvoFlush();
    });
    return 0;
}
#endif

constexpr const char* kFileName = "profile.db";
// Another running copy of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 3000;
constexpr int kCopyBusyTimeoutMs = 200;
constexpr int kMaxCorruptCopies = 1000;

enum class ValueType : int { Int = 1, Float = 2, String = 3 };

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using Backup = std::unique_ptr<sqlite3_backup, BackupFinisher>;

struct Connection {
    Database db;  // declared first so it is closed after the statements
    Statement get;
    Statement set;
    Statement erase;
    Statement eraseAll;

    bool Usable() const { return eraseAll != nullptr; }
};

struct Store {
    Connection connection;
    fs::path path;        // empty while running from memory
    bool opened = false;  // Open ran, whatever it ended with
    bool chosen = false;  // in memory because OpenInMemory asked for it
    int generation = 0;   // raised by every Open and Close, so a scope never outlives its store
    int depth = 0;        // open transaction scopes
    bool doomed = false;  // a write or a begin failed in the open transaction: it will roll back
};

Store& TheStore() {
    static Store store;
    return store;
}

// Damaged: SQLite says the file is not a database, is malformed or is not ours; it is moved
// aside. Transient: another owner holds it for now. Unavailable: the device refuses it (read-
// only, full, out of descriptors, I/O error). Only Damaged ever touches the file.
enum class Failure { None, Damaged, Transient, Unavailable };

struct Outcome {
    Failure failure = Failure::None;
    std::string reason;
};

// Resets a cached statement and drops its bindings when the call using it ends.
class Bound {
public:
    explicit Bound(sqlite3_stmt* statement) : statement_(statement) {}
    ~Bound() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return Failure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM: return Failure::Transient;
        default: return Failure::Unavailable;
    }
}

Outcome Fail(sqlite3* db, int rc, std::string_view step) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {Classify(rc), std::string(step) + ": " + message};
}

// Runs SQL without parameters; the first column of its first row goes to firstValue.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW && firstValue != nullptr) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Outcome PrepareSchema(Connection& connection) {
    sqlite3* db = connection.db.get();
    const int rc = Run(db,
                       "CREATE TABLE IF NOT EXISTS prefs("
                       "key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return Fail(db, rc, "creating the table");

    struct Entry {
        Statement* target;
        const char* sql;
    };
    const Entry entries[] = {
        {&connection.get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&connection.set,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&connection.erase, "DELETE FROM prefs WHERE key = ?1"},
        {&connection.eraseAll, "DELETE FROM prefs"},
    };
    for (const Entry& entry : entries) {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        entry.target->reset(raw);
        if (prepared == SQLITE_ERROR) {
            // A readable database whose table has other columns was not written by this game.
            return {Failure::Damaged, std::string("reading the table: ") + sqlite3_errmsg(db)};
        }
        if (prepared != SQLITE_OK) return Fail(db, prepared, "reading the table");
    }
    return {};
}

// SQLite reads a file of 0 or 1 bytes as an empty database and would write a fresh profile over
// it without a word. An empty file is what a first start cut short leaves (SQLite makes the file
// before it writes a page) and holds nothing to keep: it is named in the log and used. A single
// byte is no profile of ours: Damaged, so it is moved aside as any damaged file is.
Outcome CheckTinyFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > 1) return {};
    if (size == 1) return {Failure::Damaged, "it holds a single byte, which is no database"};
    Debug::LogWarning("PlayerPrefs: " + file.string() +
                      " is empty (0 bytes), as a first start cut short leaves it; starting a fresh profile in it");
    return {};
}

// A profile made before it held a credential may be readable by others: no longer.
void KeepToOwner(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path path = file.string() + suffix;
        std::error_code ec;
        const fs::perms perms = fs::status(path, ec).permissions();
        if (ec || !fs::exists(path, ec)) continue;
        const fs::perms others = fs::perms::group_all | fs::perms::others_all;
        if ((perms & others) != fs::perms::none) fs::permissions(path, others, fs::perm_options::remove, ec);
    }
}

// Opens the file with crash-safe settings, checks it and readies the statements; on
// failure the file is closed again and out is untouched.
Outcome OpenFile(const fs::path& file, Connection& out) {
    sqlite3* raw = nullptr;
    // The profile holds the device's credential at the service: readable by its owner only.
    // SQLite gives its journal and log files the database's own permissions.
    const mode_t mask = ::umask(077);
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ::umask(mask);
    KeepToOwner(file);
    Connection connection;
    connection.db.reset(raw);
    if (rc != SQLITE_OK) return Fail(raw, rc, "opening");
    // Until the file proves usable, closing must not fold its log into it or delete the log:
    // a broken profile is moved aside exactly as found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) return {Failure::Unavailable, "the file is read-only"};

    // Checked before anything is written, so a broken file is moved aside unchanged.
    std::string check;
    if (const int r = Run(raw, "PRAGMA quick_check", &check)) return Fail(raw, r, "checking");
    if (check != "ok") return {Failure::Damaged, "integrity check failed: " + check};
    // FULL syncs every commit to the disk, so a power cut keeps it too.
    if (const int r = Run(raw, "PRAGMA synchronous=FULL")) return Fail(raw, r, "setting sync");
    Outcome outcome = PrepareSchema(connection);
    if (outcome.failure != Failure::None) return outcome;

    std::string mode;
    if (const int r = Run(raw, "PRAGMA journal_mode=WAL", &mode)) {
        return Fail(raw, r, "switching to write-ahead logging");
    }
    if (mode != "wal") {
        // A rollback journal with full syncs is just as safe, only slower.
        Debug::LogWarning("PlayerPrefs: " + file.string() + " cannot use write-ahead logging here; using the " + mode +
                          " journal instead");
    }
    // A file that opens and reads may still refuse every write (a full disk): find out now,
    // with a write that changes nothing, rather than at the first coin.
    std::string version;
    if (const int r = Run(raw, "PRAGMA user_version", &version)) return Fail(raw, r, "reading the version");
    const std::string rewrite = "PRAGMA user_version = " + std::to_string(std::atoi(version.c_str()));
    if (const int r = Run(raw, rewrite.c_str())) return Fail(raw, r, "writing");
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
#ifdef __EMSCRIPTEN__
    sqlite3_commit_hook(raw, FlushAfterCommit, nullptr);
#endif
    out = std::move(connection);
    return outcome;
}

// Present even as a broken link, so nothing is ever overwritten by a rename.
bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// An SQLite URI naming file: every byte but the unreserved ones and '/' is percent-escaped, so
// a '?', '#' or '%' in a folder name stays part of the path.
std::string FileUri(const fs::path& file) {
    const std::string path = file.string();
    // An absolute path takes an empty authority, so one starting "//" is not read as a host.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[byte >> 4]);
            uri.push_back(kHex[byte & 0xf]);
        }
    }
    return uri;
}

// Copies every value of the database opened by name with flags into db; SQLITE_OK or why not.
int CopyFrom(const std::string& name, int flags, sqlite3* db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    const Database source(raw);
    if (rc != SQLITE_OK) return rc;
    // Reading only: closing must leave the file and its log exactly as they were.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(raw, 1);
    // The open already waited out the busy timeout once; a lock still held will not go soon.
    sqlite3_busy_timeout(raw, kCopyBusyTimeoutMs);
    const Backup backup(sqlite3_backup_init(db, "main", raw, "main"));
    if (backup == nullptr) return sqlite3_extended_errcode(db);
    const int step = sqlite3_backup_step(backup.get(), -1);
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

// A read-only open of a file in write-ahead-log mode must make its -shm (and -wal) file when a
// clean close removed them; a folder the player may not write refuses that (READONLY), and a
// log left without its -shm cannot be opened (CANTOPEN). A rollback journal left by a crash is
// not that: the file is then half-written until the journal is played back.
bool SideFilesMissing(const std::string& name, int rc) {
    const int primary = rc & 0xff;
    return (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && rc != SQLITE_READONLY_ROLLBACK &&
           !Present(name + "-shm") && !Present(name + "-journal");
}

// Copies every value of a file that can still be read into db; false when it cannot be read.
bool CopyValues(const fs::path& file, sqlite3* db) {
    const std::string name = file.string();
    const int rc = CopyFrom(name, SQLITE_OPEN_READONLY, db);
    if (rc == SQLITE_OK) {
        Debug::Log("PlayerPrefs: this run starts from the values of " + name);
        return true;
    }
    if (!SideFilesMissing(name, rc)) return false;
    // Without a -shm file no copy of the game has the profile open, so nothing changes it while
    // it is read as immutable: the file alone, no side files, no locks. That skips a log left
    // behind, whose changes the next start that can write the folder folds in.
    if (CopyFrom(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db) != SQLITE_OK) {
        return false;
    }
    Debug::Log("PlayerPrefs: this run starts from the values of " + name +
               ", read from the file alone: its side files cannot be opened or made here (" + sqlite3_errstr(rc) + ")");
    std::error_code ec;
    const fs::path log = name + "-wal";
    const auto logSize = fs::file_size(log, ec);
    if (!ec && logSize > 0) {
        Debug::LogWarning("PlayerPrefs: " + log.string() +
                          " holds later changes this run cannot read; they stay there for the next start");
    }
    return true;
}

// Runs from memory; with a readable file given, this run starts from its values.
bool OpenMemoryStore(Store& store, const fs::path& readable = {}) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection;
    connection.db.reset(raw);
    if (rc == SQLITE_OK && !readable.empty()) {
        if (!CopyValues(readable, raw)) {
            Debug::LogWarning("PlayerPrefs: could not read the values of " + readable.string() +
                              " either; this run starts from defaults and the file stays as it is");
            Run(raw, "DROP TABLE IF EXISTS prefs");
        }
    }
    Outcome outcome = rc == SQLITE_OK ? PrepareSchema(connection) : Fail(raw, rc, "opening");
    if (outcome.failure != Failure::None && rc == SQLITE_OK && !readable.empty()) {
        // What was copied is not usable as a store; start this run empty instead.
        connection = Connection{};
        return OpenMemoryStore(store);
    }
    if (outcome.failure == Failure::None) {
        store.connection = std::move(connection);
    } else {
        Debug::LogError("PlayerPrefs: even a store in memory failed (" + outcome.reason +
                        "); every value reads as its default");
    }
    return false;
}

std::string TimeStamp() {
    const DateTime t = Clock::UtcNow();
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

fs::path FreeCorruptName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + TimeStamp();
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Present(candidate) && !Present(candidate + "-wal") && !Present(candidate + "-shm")) {
            return candidate;
        }
    }
    return {};
}

// Renames the database and its side files to target; false (with error) when the original
// path is not left clear for a fresh database.
bool MoveAside(const fs::path& file, const fs::path& target, std::string& error) {
    if (target.empty()) {
        error = "no free name for the copy";
        return false;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (!Present(side)) continue;
        fs::rename(side, target.string() + suffix, ec);
        // A stale log left beside a fresh database would be replayed into it.
        if (ec && !fs::remove(side, ec)) {
            error = "could not clear " + side.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool Opened(Store& store, const fs::path& file) {
    store.path = file;
    Debug::Log("PlayerPrefs: opened " + file.string());
    return true;
}

bool OpenAfterFailure(Store& store, const fs::path& file, const Outcome& failed) {
    const std::string name = file.string();
    if (failed.failure == Failure::Transient) {
        Debug::LogWarning("PlayerPrefs: " + name + " is busy (" + failed.reason +
                          "); left it untouched and running from memory, nothing will be saved");
        return OpenMemoryStore(store, file);
    }
    if (!Present(file)) {
        Debug::LogWarning("PlayerPrefs: could not create " + name + " (" + failed.reason +
                          "); running from memory, nothing will be saved");
        return OpenMemoryStore(store);
    }
    if (failed.failure == Failure::Unavailable) {
        // A healthy profile on a device that refuses it now: it must be found whole once the
        // device is back, so nothing about it changes.
        Debug::LogWarning("PlayerPrefs: " + name + " cannot be used right now (" + failed.reason +
                          "); left it untouched and running from memory, nothing will be saved");
        return OpenMemoryStore(store, file);
    }
    const fs::path target = FreeCorruptName(file);
    std::string error;
    if (!MoveAside(file, target, error)) {
        Debug::LogError("PlayerPrefs: " + name + " could not be used (" + failed.reason + ") nor moved aside (" +
                        error + "); running from memory, nothing will be saved");
        return OpenMemoryStore(store);
    }
    Debug::LogError("PlayerPrefs: " + name + " could not be used (" + failed.reason + "); moved it aside to " +
                    target.string() + " and started a fresh profile");
    const Outcome fresh = OpenFile(file, store.connection);
    if (fresh.failure == Failure::None) return Opened(store, file);
    Debug::LogError("PlayerPrefs: could not create a fresh " + name + " (" + fresh.reason +
                    "); running from memory, nothing will be saved");
    return OpenMemoryStore(store);
}

Connection& Ready() {
    Store& store = TheStore();
    if (!store.opened) PlayerPrefs::Open(PlayerPrefs::DefaultDataDir());
    return store.connection;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL instead of an empty string.
    const char* bytes = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Quoted(std::string_view key) {
    std::string text(1, '"');
    text.append(key).push_back('"');
    return text;
}

// A full or read-only disk, a vanished file or a busy lock is trouble of the device, not a
// fault of the game: a warning. Anything else is an error.
bool DeviceTrouble(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM: return true;
        default: return false;
    }
}

void LogFailure(const Connection& connection, std::string_view action, std::string_view what) {
    const bool device = DeviceTrouble(sqlite3_extended_errcode(connection.db.get()));
    (device ? Debug::LogWarning : Debug::LogError)("PlayerPrefs: could not " + std::string(action) + " " +
                                                   std::string(what) + " in " + TheStore().path.string() + ": " +
                                                   sqlite3_errmsg(connection.db.get()));
}

// Inside a transaction that will roll back, a further write would only be undone with it;
// worse, SQLite may already have ended the transaction and would commit the write alone.
// The refused change is named by what, followed by key in quotes when one is given.
bool RefusedInDoomedScope(std::string_view what, std::optional<std::string_view> key = std::nullopt) {
    const Store& store = TheStore();
    if (store.depth == 0 || !store.doomed) return false;
    std::string change(what);
    if (key) change += Quoted(*key);
    Debug::LogWarning("PlayerPrefs: did not save " + change +
                      ": an earlier write of this transaction failed, so all of it rolls back");
    return true;
}

void DoomOpenScope() {
    Store& store = TheStore();
    if (store.depth > 0) store.doomed = true;
}

std::string SavepointName(int depth) { return "scope" + std::to_string(depth); }

// Runs a statement of the transaction machinery; false (logged) when it failed.
bool RunScopeStep(const Connection& connection, const std::string& sql) {
    const int rc = Run(connection.db.get(), sql.c_str());
    if (rc == SQLITE_OK) return true;
    LogFailure(connection, "run", "\"" + sql + "\"");
    return false;
}

std::string TypeName(int type) {
    switch (static_cast<ValueType>(type)) {
        case ValueType::Int: return "an integer";
        case ValueType::Float: return "a float";
        case ValueType::String: return "a string";
    }
    return "a value of unknown type " + std::to_string(type);
}

void WarnUnreadable(std::string_view key, const std::string& what) {
    Debug::LogWarning("PlayerPrefs: " + Quoted(key) + " " + what + "; reading the default");
}

// The value under key when it is stored as type in the given SQLite storage class.
template <typename T, typename Extract>
std::optional<T> Read(std::string_view key, ValueType type, int storageClass, Extract extract) {
    Connection& connection = Ready();
    if (!connection.Usable()) return std::nullopt;
    const Bound bound(connection.get.get());
    sqlite3_stmt* statement = bound.get();
    if (BindText(statement, 1, key) != SQLITE_OK) return std::nullopt;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const int storedType = sqlite3_column_int(statement, 0);
        if (storedType != static_cast<int>(type)) {
            WarnUnreadable(key, "holds " + TypeName(storedType) + ", not " + TypeName(static_cast<int>(type)));
            return std::nullopt;
        }
        if (sqlite3_column_type(statement, 1) != storageClass) {
            WarnUnreadable(key, "holds a damaged " + TypeName(storedType));
            return std::nullopt;
        }
        return extract(statement);
    }
    if (rc != SQLITE_DONE) LogFailure(connection, "read", Quoted(key));
    return std::nullopt;
}

template <typename BindValue>
void Write(std::string_view key, ValueType type, BindValue bindValue) {
    if (key.empty()) {
        Debug::LogWarning("PlayerPrefs: refused to store a value under an empty key");
        return;
    }
    Connection& connection = Ready();
    if (!connection.Usable() || RefusedInDoomedScope("", key)) return;
    const Bound bound(connection.set.get());
    sqlite3_stmt* statement = bound.get();
    const bool ready = BindText(statement, 1, key) == SQLITE_OK &&
                       sqlite3_bind_int(statement, 2, static_cast<int>(type)) == SQLITE_OK &&
                       bindValue(statement, 3) == SQLITE_OK;
    if (!ready || sqlite3_step(statement) != SQLITE_DONE) {
        LogFailure(connection, "save", Quoted(key));
        DoomOpenScope();
    }
}

[[maybe_unused]] const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& dir) {
    Close();
    Store& store = TheStore();
    store.opened = true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || dir.empty()) {
        Debug::LogWarning("PlayerPrefs: could not create the folder \"" + dir.string() + "\" (" +
                          (ec ? ec.message() : "no folder given") + "); running from memory, nothing will be saved");
        return OpenMemoryStore(store);
    }
    const fs::path file = dir / kFileName;
    Outcome first = CheckTinyFile(file);
    if (first.failure == Failure::None) first = OpenFile(file, store.connection);
    if (first.failure == Failure::None) return Opened(store, file);
    return OpenAfterFailure(store, file, first);
}

void PlayerPrefs::OpenInMemory() {
    Close();
    Store& store = TheStore();
    store.opened = true;
    store.chosen = true;
    OpenMemoryStore(store);
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    Connection& connection = store.connection;
    connection.get.reset();
    connection.set.reset();
    connection.erase.reset();
    connection.eraseAll.reset();
    // Closing the file rolls back a transaction still open; its scopes then end as no-ops.
    connection.db.reset();
    store.path.clear();
    store.opened = false;
    store.chosen = false;
    store.depth = 0;
    store.doomed = false;
    ++store.generation;
}

fs::path PlayerPrefs::DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    // In the browser only the folder the page keeps in IndexedDB lasts; without it, memory.
    return AppInfo::EnvValue("DATA_DIR");
#else
    const std::string& app = AppInfo::Name();
    if (const std::string dir = AppInfo::EnvValue("DATA_DIR"); !dir.empty()) return dir;
    if (const char* dir = NonEmptyEnv("XDG_DATA_HOME")) return fs::path(dir) / app;
    if (const char* home = NonEmptyEnv("HOME")) return fs::path(home) / ".local/share" / app;
    Debug::LogWarning("PlayerPrefs: neither HOME nor XDG_DATA_HOME is set; keeping the profile in ./" + app + "-data");
    return app + "-data";
#endif
}

fs::path PlayerPrefs::Path() { return TheStore().path; }

bool PlayerPrefs::RunningFromMemory() {
    const Store& store = TheStore();
    return store.opened && store.path.empty() && !store.chosen;
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    const auto value = Read<int64_t>(key, ValueType::Int, SQLITE_INTEGER, [](sqlite3_stmt* statement) {
        return static_cast<int64_t>(sqlite3_column_int64(statement, 1));
    });
    if (!value) return def;
    // A wider integer can only come from an edited file; treat it as not ours.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        WarnUnreadable(key, "holds " + std::to_string(*value) + ", outside the 32-bit range");
        return def;
    }
    return static_cast<int>(*value);
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    const auto value = Read<double>(key, ValueType::Float, SQLITE_FLOAT,
                                    [](sqlite3_stmt* statement) { return sqlite3_column_double(statement, 1); });
    if (!value) return def;
    // Converting a finite double beyond the float range is undefined; only an edited file has one.
    if (std::isfinite(*value) && std::fabs(*value) > std::numeric_limits<float>::max()) {
        WarnUnreadable(key, "holds " + std::to_string(*value) + ", outside the float range");
        return def;
    }
    return static_cast<float>(*value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    auto value = Read<std::string>(key, ValueType::String, SQLITE_TEXT, [](sqlite3_stmt* statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 1));
        return text != nullptr ? std::string(text, size) : std::string();
    });
    return value ? std::move(*value) : std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Write(key, ValueType::Int,
          [value](sqlite3_stmt* statement, int index) { return sqlite3_bind_int64(statement, index, value); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which no later read could tell from a missing value.
    if (std::isnan(value)) {
        Debug::LogWarning("PlayerPrefs: refused to store NaN under \"" + std::string(key) +
                          "\"; the old value is kept");
        return;
    }
    Write(key, ValueType::Float,
          [value](sqlite3_stmt* statement, int index) { return sqlite3_bind_double(statement, index, value); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, ValueType::String,
          [value](sqlite3_stmt* statement, int index) { return BindText(statement, index, value); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Connection& connection = Ready();
    if (!connection.Usable()) return false;
    const Bound bound(connection.get.get());
    if (BindText(bound.get(), 1, key) != SQLITE_OK) return false;
    const int rc = sqlite3_step(bound.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure(connection, "read", Quoted(key));
    return rc == SQLITE_ROW;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Connection& connection = Ready();
    if (!connection.Usable() || RefusedInDoomedScope("the removal of ", key)) return;
    const Bound bound(connection.erase.get());
    if (BindText(bound.get(), 1, key) != SQLITE_OK || sqlite3_step(bound.get()) != SQLITE_DONE) {
        LogFailure(connection, "delete", Quoted(key));
        DoomOpenScope();
    }
}

void PlayerPrefs::DeleteAll() {
    Connection& connection = Ready();
    if (!connection.Usable() || RefusedInDoomedScope("the removal of every key")) return;
    const Bound bound(connection.eraseAll.get());
    if (sqlite3_step(bound.get()) != SQLITE_DONE) {
        LogFailure(connection, "delete", "every key");
        DoomOpenScope();
    }
}

void PlayerPrefs::Save() {}

PlayerPrefs::Scope PlayerPrefs::BeginScope() {
    const Connection& connection = Ready();
    Store& store = TheStore();
    const int depth = ++store.depth;
    if (depth == 1) ++store.generation;
    if (!connection.Usable() || store.doomed) return {store.generation, depth};
    // The outermost scope takes the write lock at once, so no write inside it waits on another
    // copy of the game halfway through.
    const std::string sql = depth == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + SavepointName(depth);
    if (!RunScopeStep(connection, sql)) store.doomed = true;
    return {store.generation, depth};
}

bool PlayerPrefs::EndScope(Scope scope, bool commit) {
    Store& store = TheStore();
    if (scope.generation != store.generation || scope.depth > store.depth) {
        Debug::LogError(
            "PlayerPrefs: a transaction ended after the store or its enclosing transaction; "
            "its writes went with them");
        return false;
    }
    if (scope.depth != store.depth) {
        Debug::LogError("PlayerPrefs: transactions ended out of order; rolling all of them back");
        store.doomed = true;
    }
    const Connection& connection = store.connection;
    sqlite3* db = connection.db.get();
    const bool outermost = scope.depth == 1;
    bool kept = false;
    if (commit && !store.doomed && connection.Usable()) {
        kept = RunScopeStep(connection, outermost ? std::string("COMMIT") : "RELEASE " + SavepointName(scope.depth));
        if (!kept) store.doomed = true;
    }
    if (!kept && connection.Usable()) {
        if (outermost) {
            // A failed write may already have made SQLite roll the whole transaction back.
            if (sqlite3_get_autocommit(db) == 0) RunScopeStep(connection, "ROLLBACK");
            if (store.doomed) {
                Debug::LogWarning("PlayerPrefs: rolled a transaction back in " + store.path.string() +
                                  " after a failed write; none of its values were saved");
            }
        } else if (!store.doomed) {
            // Only this scope is undone; the enclosing one carries on.
            const std::string name = SavepointName(scope.depth);
            RunScopeStep(connection, "ROLLBACK TO " + name);
            RunScopeStep(connection, "RELEASE " + name);
        }
    }
    store.depth = scope.depth - 1;
    if (store.depth <= 0) {
        store.depth = 0;
        store.doomed = false;
    }
    return kept;
}

int PlayerPrefs::OpenScopes() { return TheStore().depth; }
