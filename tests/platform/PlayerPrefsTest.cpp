/*
 * Tests the key-value store behind PlayerPrefs against real SQLite files in a scratch folder,
 * which the fixture opens before a test body runs. The early tests cover typed reads and writes,
 * defaults, deletion and the choice of data folder. The later ones break something (the file, the
 * device, the clock, the permissions or the writing process) and check which of two outcomes
 * follows: a damaged profile is renamed and replaced, while one that merely cannot be used now
 * stays byte for byte the same and the run goes on from memory. Cases that alter process-wide
 * state or must die run in a forked child, which reports by exit code or pipe. The store is closed
 * before each fork, because a SQLite connection must not be carried into a child.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/core/AppInfo.h"

#include "FaultyVfs.h"
#include "PrefsFixture.h"
#include "WallClockOverride.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/PrefsTransaction.h"
#include "support/ExpectedErrors.h"
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fixed time and the name below belong together: 2024-02-29 13:05:09 becomes 20240229-130509
// in the file name, so change both or neither.
const DateTime kCorruptionTime{2024, 2, 29, 13, 5, 9};
const char* const kCorruptName = "profile.db.corrupt-20240229-130509";

// Names of the moved-aside databases, without their side files.
std::vector<std::string> CorruptCopies(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Side files carry the same prefix, as in profile.db.corrupt-20240229-130509-wal, and
        // would otherwise count as further copies. A numbered copy ending in -2 still counts.
        const bool sideFile = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("profile.db.corrupt-") && !sideFile) names.push_back(name);
    }
    return names;
}

// A file that does not exist reads as an empty string, so a test that expects content also notices
// a missing file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes are in place before the caller opens the store.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every needle has to occur in the same line; matches spread over several lines do not count.
// Tests call Debug::StartCapture first, so that lines from earlier steps cannot satisfy the
// search.
bool SomeLineContainsAll(const std::vector<std::string>& needles) {
    for (const std::string& line : Debug::CapturedLines()) {
        bool all = true;
        for (const std::string& needle : needles) {
            all = all && line.find(needle) != std::string::npos;
        }
        if (all) return true;
    }
    return false;
}

class QuietLog {
public:
    QuietLog() { Debug::SetQuiet(true); }
    // Switches quiet off whatever it was before, so an inner guard would end the quiet of an outer
    // one. Running in a destructor, it also covers the early return of a failed ASSERT.
    ~QuietLog() { Debug::SetQuiet(false); }
};

TEST_F(PlayerPrefsTest, AbsentKeysGiveDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::Path(), File());
}

TEST_F(PlayerPrefsTest, ValuesRoundTripAndPersistAcrossReopen) {
    // Includes both ends of the int range and 0, which equals the built-in default.
    const int ints[] = {0, 1, -1, 42, -123456, INT_MIN, INT_MAX};
    using Limits = std::numeric_limits<float>;
    // The comparisons below are exact, so a detour through rounded text would show: 0.1f has no
    // exact binary form, and denorm_min is the smallest positive float.
    const float floats[] = {
        0.5f, -3.25f, 1e-30f, 0.1f, Limits::max(), Limits::denorm_min(), Limits::infinity(), -Limits::infinity()};
    // The explicit length 10 (3 + 1 + 6) keeps the bytes after the embedded nul; without it the
    // string would end at "nul". The quoted SQL would do harm only if values were pasted into
    // statements.
    const std::string strings[] = {"",
                                   "plain",
                                   "ünïcødé ✓ 日本語 🎯",
                                   std::string("nul\0inside", 10),
                                   "it's \"quoted\"; DROP TABLE prefs; --",
                                   std::string(100000, 'x')};
    const std::string unicodeKey = "ключ-🔑";
    // The kind prefix keeps the three loops apart: int0, float0 and str0 are separate keys, so no
    // loop overwrites another's values.
    const auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };

    for (size_t i = 0; i < std::size(ints); ++i) {
        PlayerPrefs::SetInt(key("int", i), ints[i]);
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        PlayerPrefs::SetFloat(key("float", i), floats[i]);
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        PlayerPrefs::SetString(key("str", i), strings[i]);
    }
    PlayerPrefs::SetInt(unicodeKey, 9);
    // A view with a null data pointer counts as an empty string, not as no value: the key must
    // exist afterwards, and reading it must not give the default.
    PlayerPrefs::SetString("null-view", std::string_view{});

    // The first pass reads through the connection that wrote the values, the second through a new
    // one, which can only know what reached the file.
    for (const bool reopened : {false, true}) {
        if (reopened) Reopen();
        SCOPED_TRACE(reopened ? "after reopening" : "before reopening");
        for (size_t i = 0; i < std::size(ints); ++i) {
            // 777 is not among the stored values, so a lost entry cannot pass for a stored 0.
            EXPECT_EQ(PlayerPrefs::GetInt(key("int", i), 777), ints[i]);
        }
        for (size_t i = 0; i < std::size(floats); ++i) {
            EXPECT_EQ(PlayerPrefs::GetFloat(key("float", i), 777.0f), floats[i]);
        }
        for (size_t i = 0; i < std::size(strings); ++i) {
            EXPECT_EQ(PlayerPrefs::GetString(key("str", i), "default"), strings[i]) << i;
        }
        EXPECT_EQ(PlayerPrefs::GetInt(unicodeKey), 9);
        EXPECT_EQ(PlayerPrefs::GetString("null-view", "default"), "");
        EXPECT_TRUE(PlayerPrefs::HasKey("null-view"));
    }
}

// No conversion takes place, even where one would be easy: the string "5" read as an int gives the
// default, and so does the int 5 read as a float.
TEST_F(PlayerPrefsTest, ReadingAsAnotherTypeGivesDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 5.0f);
    PlayerPrefs::SetString("string", "5");

    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.0f), -1.0f);
    // HasKey ignores the type, and the mismatched reads above must not have removed anything.
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(PlayerPrefs::HasKey(key));
}

TEST_F(PlayerPrefsTest, ValuesNoReadCanTakeAreDefaultsWithAWarningNamingTheKey) {
    PlayerPrefs::SetInt("as float", 5);
    PlayerPrefs::SetString("as int", "5");
    // The store lets go of the file before a second connection edits it directly.
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    // The rows miss what a read can take in different ways: 1099511627776 is 2^40 and above
    // INT_MAX, -2147483649 is one below INT_MIN, 'twelve' is text in a row typed as int, 1e300 is
    // beyond the float range of about 3.4e38, and 9 is a type none of the other rows uses.
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Rows only an edited or foreign-written file can hold.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('wide', 1, 1099511627776);"
                           "INSERT INTO prefs VALUES('low', 1, -2147483649);"
                           "INSERT INTO prefs VALUES('text int', 1, 'twelve');"
                           "INSERT INTO prefs VALUES('huge float', 2, 1e300);"
                           "INSERT INTO prefs VALUES('odd type', 9, 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Reopen();

    const struct {
        const char* key;
        bool isFloat;
    } cases[] = {{"wide", false},     {"low", false},     {"text int", false}, {"huge float", true},
                 {"odd type", false}, {"as float", true}, {"as int", false}};
    for (const auto& c : cases) {
        // A fresh capture for each case, so that the warning for one key cannot stand in for a
        // missing one for the next.
        Debug::StartCapture();
        if (c.isFloat)
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), -1.0f) << c.key;
        else
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), -1) << c.key;
        // The quotes around the key make the match cover the whole key, not just a part of a
        // longer word.
        EXPECT_TRUE(SomeLineContainsAll({std::string("\"") + c.key + "\"", "default"})) << "no warning for " << c.key;
    }
    Debug::StartCapture();
    PlayerPrefs::GetInt("absent", 3);
    EXPECT_TRUE(Debug::CapturedLines().empty()) << "an absent key is no damage";
}

// A key holds one value of one type. After the int 3 is overwritten by "three", the int read gives
// its default instead of the old 3, and the same happens to the string once 3.5f is written.
TEST_F(PlayerPrefsTest, WritingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("k", 3);
    PlayerPrefs::SetString("k", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "three");
    PlayerPrefs::SetFloat("k", 3.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 3.5f);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersist) {
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    PlayerPrefs::DeleteKey("drop");
    // Deleting a key that does not exist must do no harm; the checks after reopening would show it
    // if other entries suffered.
    PlayerPrefs::DeleteKey("never-there");
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    EXPECT_EQ(PlayerPrefs::GetInt("drop", -1), -1);

    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
}

// A refused write changes nothing: speed stays 1.5 after the NaN, and the empty key does not come
// into being. Infinity, by contrast, is a legal value, as the round-trip test shows.
TEST_F(PlayerPrefsTest, RefusesBadWritesAndKeepsTheOldValue) {
    PlayerPrefs::SetFloat("speed", 1.5f);
    Debug::StartCapture();
    PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("", 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    EXPECT_TRUE(SomeLineContainsAll({"NaN", "speed"}));
    EXPECT_TRUE(SomeLineContainsAll({"empty key"}));
}

TEST_F(PlayerPrefsTest, DefaultDataDirFollowsEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The app's own variable wins and is used as it stands, while the XDG folder gets "app"
    // appended and HOME gets .local/share/app. Null stands for a variable that is not set and ""
    // for one set to nothing; both fall through to the next source.
    const Case cases[] = {
        {"/data/app-here", "/xdg", "/home/p", "/data/app-here"},
        {"", "/xdg", "/home/p", "/xdg/app"},
        {nullptr, "/xdg", "/home/p", "/xdg/app"},
        {nullptr, "", "/home/p", "/home/p/.local/share/app"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/app"},
    };
    for (const Case& c : cases) {
        EnvOverride env;
        env.Set("APP_DATA_DIR", c.own);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path(c.expected))
            << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

TEST_F(PlayerPrefsTest, FirstAccessOpensTheDefaultStore) {
    PlayerPrefs::Close();
    // An empty path is how the store reports that no file is open. The next write opens the
    // default store by itself, here below dir_.
    EXPECT_EQ(PlayerPrefs::Path(), fs::path());
    PlayerPrefs::SetInt("lazy", 11);
    EXPECT_EQ(PlayerPrefs::Path(), dir_ / "lazy" / "profile.db");
    PlayerPrefs::Close();
    // The read after Close opens the store again too, so the value comes from the file.
    EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 11);
}

TEST_F(PlayerPrefsTest, UnwritableFolderFallsBackToMemory) {
    ExpectLoggedError("running from memory");
    // A regular file in the place of a parent folder stops folder creation even for root, whom
    // missing permissions would not stop.
    WriteBytes(dir_ / "plain-file", "not a folder");
    Debug::StartCapture();
    EXPECT_FALSE(PlayerPrefs::Open(dir_ / "plain-file" / "profile"));
    EXPECT_TRUE(SomeLineContainsAll({(dir_ / "plain-file" / "profile").string(), "memory"}));
    EXPECT_EQ(PlayerPrefs::Path(), fs::path());

    PlayerPrefs::SetString("name", "still works");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "still works");
}

TEST_F(PlayerPrefsTest, ProfileLockedByAnotherOwnerIsLeftAlone) {
    ExpectLoggedError("left it untouched");
    PlayerPrefs::SetInt("coins", 250);
    PlayerPrefs::Close();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    // In exclusive locking mode SQLite keeps the file lock after COMMIT until the connection
    // closes. The holder thus blocks the store without having a transaction open.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    Debug::StartCapture();
    EXPECT_FALSE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(SomeLineContainsAll({File().string(), "busy"}));
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    // The stored 250 cannot be read past the lock, so this run starts without values and gives the
    // default 0.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);

    // Closing the holder releases its lock. The 250 found after reopening shows that the run in
    // between neither replaced nor changed the file.
    sqlite3_close(holder);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
}

// Each case leaves an unusable profile.db behind (and maybe side files).
struct BrokenProfile {
    const char* name;
    // A maker may use the store itself but has to leave it closed, since the test opens the folder
    // right afterwards.
    void (*make)(const fs::path& dir);
};

void GarbageFile(const fs::path& dir) {
    std::string garbage(8192, '\0');
    // A fixed formula instead of random bytes makes each run see the same file: it starts 7, 138,
    // 18 and repeats after 251 bytes. That start does not match the header SQLite expects.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    WriteBytes(dir / "profile.db", garbage);
    // Gives the test a side file to follow: it must move along with the database and keep its
    // content.
    WriteBytes(dir / "profile.db-wal", "stale log");
}

void TextFile(const fs::path& dir) { WriteBytes(dir / "profile.db", "coins=12\nlevel=3\n"); }

void DamagedPages(const fs::path& dir) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    // 300 values of 200 bytes come to 60000 bytes, well above the three 4096-byte blocks required
    // below, so there is plenty to damage behind the first one.
    for (int i = 0; i < 300; ++i) {
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    PlayerPrefs::Close();
    std::string bytes = ReadBytes(dir / "profile.db");
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // The first 4096 bytes, database header included, stay intact, so the file still looks like a
    // SQLite database and the damage shows only further in.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(dir / "profile.db", bytes);
}

void ForeignDatabase(const fs::path& dir) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "profile.db").c_str(), &db), SQLITE_OK);
    // This is a valid SQLite file, so opening it succeeds. Only the prefs table differs: two
    // columns, where the rows of this store have three values.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// SQLite itself would take a single byte for an empty database and write over it.
void SingleByte(const fs::path& dir) { WriteBytes(dir / "profile.db", "x"); }

const BrokenProfile kBrokenProfiles[] = {
    {"garbage bytes with a stale log", GarbageFile},  {"a text file", TextFile},     {"damaged pages", DamagedPages},
    {"a database of another shape", ForeignDatabase}, {"a single byte", SingleByte},
};

TEST_F(PlayerPrefsTest, UnusableProfileIsMovedAsideAndReplaced) {
    ExpectLoggedError("moved it aside");
    for (const BrokenProfile& broken : kBrokenProfiles) {
        SCOPED_TRACE(broken.name);
        PlayerPrefs::Close();
        // Emptying the folder first makes each case start without copies from the one before, so
        // that exactly one copy can be expected below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        broken.make(dir_);
        const bool hadLog = fs::exists(dir_ / "profile.db-wal");
        // Read before Open, because the log is expected under a new name afterwards.
        const std::string log = hadLog ? ReadBytes(dir_ / "profile.db-wal") : "";

        Clock::SetFixed(kCorruptionTime);
        Debug::StartCapture();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));

        // Comparing the whole list also rules out a second copy and a name with a number added.
        EXPECT_EQ(CorruptCopies(dir_), (std::vector<std::string>{kCorruptName}));
        if (hadLog) {
            EXPECT_EQ(ReadBytes(dir_ / (std::string(kCorruptName) + "-wal")), log);
        }
        EXPECT_TRUE(SomeLineContainsAll({File().string(), (dir_ / kCorruptName).string()}));
        // The damaged-pages case had stored key0 and key1, so these reads would show values
        // carried over from the broken file.
        EXPECT_EQ(PlayerPrefs::GetInt("key0", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("key1", "default"), "default");

        PlayerPrefs::SetInt("fresh", 1);
        // The replacement has to be a sound profile itself: reopening finds the new value and sets
        // nothing aside, so the count stays at one.
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
    }
}

TEST_F(PlayerPrefsTest, SecondCorruptionInTheSameSecondKeepsTheFirstCopy) {
    ExpectLoggedError("moved it aside");
    // With the clock standing still, both copies want the same name. The second must get -2 added
    // instead of overwriting the first, which may be all that is left of the player's data.
    Clock::SetFixed(kCorruptionTime);
    PlayerPrefs::Close();
    WriteBytes(File(), "first broken profile");
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::Close();
    WriteBytes(File(), "second broken profile");
    ASSERT_TRUE(PlayerPrefs::Open(dir_));

    EXPECT_EQ(ReadBytes(dir_ / kCorruptName), "first broken profile");
    EXPECT_EQ(ReadBytes(dir_ / (std::string(kCorruptName) + "-2")), "second broken profile");
}

// An empty file is what a first start cut short leaves (SQLite makes the file before it writes
// a page): nothing in it to set aside, but the log says what was found and what became of it.
TEST_F(PlayerPrefsTest, EmptyProfileFileBecomesAFreshProfileAndTheLogSaysSo) {
    PlayerPrefs::Close();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteBytes(File(), "");
    Debug::StartCapture();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(SomeLineContainsAll({File().string(), "empty (0 bytes)", "fresh profile"}));
    EXPECT_TRUE(CorruptCopies(dir_).empty());

    PlayerPrefs::SetInt("fresh", 1);
    // Captures the reopening alone; the message about the empty file from the first Open would
    // otherwise still be found.
    Debug::StartCapture();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    EXPECT_FALSE(SomeLineContainsAll({"empty (0 bytes)"})) << "a profile once written is not empty again";
}

// Child side of the clock cases: the system's wall clock at wall seconds, the game's clock shifted
// by offset, and a damaged profile in dir to move aside.
[[noreturn]] void SetAsideAtTime(const fs::path& dir, int64_t wall, int64_t offset) {
    // A child that hangs is ended by SIGALRM after 30 seconds. The parent then sees a signal
    // instead of an exit and fails the test, rather than waiting forever.
    alarm(30);
    Debug::SetQuiet(true);
    WallClockOverride::Set(wall);
    Clock::SetOffsetSeconds(offset);
    WriteBytes(dir / "profile.db", "not a profile");
    const bool opened = PlayerPrefs::Open(dir);
    PlayerPrefs::Close();
    // _exit skips the exit handlers and static destructors inherited from the test process, which
    // belong to the parent.
    _exit(opened ? 0 : 1);
}

// The name of a set-aside copy carries the date of any reading the clock can give, the system's
// clock past 2262 (its nanoseconds run out in 64 bits) and a shift as far as it goes included.
TEST_F(PlayerPrefsTest, SetAsideNameHoldsEveryDateTheClockGives) {
    const int64_t now = Clock::ToUnixSeconds(Clock::UtcNow());
    // Signed 64-bit nanoseconds since 1970 end late on 2262-04-11, so the second case starts the
    // day after. Year 12345 must keep all five digits, giving 123450607. Adding the largest offset
    // to the current time would overflow, and that many seconds are about 292 billion years; the
    // expected name shows the date held at the end of year 2147483646, one below INT_MAX.
    const struct {
        const char* what;
        int64_t wall;
        int64_t offset;
        const char* name;
    } cases[] = {
        {"an ordinary day", Clock::ToUnixSeconds(kCorruptionTime), 0, kCorruptName},
        {"just past the nanosecond range", Clock::ToUnixSeconds({2262, 4, 12, 0, 0, 0}), 0,
         "profile.db.corrupt-22620412-000000"},
        {"the year 9999", Clock::ToUnixSeconds({9999, 12, 31, 23, 59, 59}), 0, "profile.db.corrupt-99991231-235959"},
        {"a five-digit year", Clock::ToUnixSeconds({12345, 6, 7, 8, 9, 10}), 0, "profile.db.corrupt-123450607-080910"},
        {"shifted as far forward as it goes", now, std::numeric_limits<int64_t>::max(),
         "profile.db.corrupt-21474836461231-235959"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::Close();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Does not return, so the child never reaches the parent's checks below.
        if (child == 0) SetAsideAtTime(dir_, c.wall, c.offset);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh profile did not open";
        EXPECT_EQ(CorruptCopies(dir_), (std::vector<std::string>{c.name}));
        EXPECT_EQ(ReadBytes(dir_ / c.name), "not a profile");
    }
}

// The device refuses a healthy profile: it must stay exactly as it is, this run goes on from
// memory, and the next start without the fault finds every value.
TEST_F(PlayerPrefsTest, DeviceTroubleLeavesAHealthyProfileUntouched) {
    const struct {
        const char* name;
        DeviceFault fault;
        bool valuesReadable;  // this run can still start from the stored values
    } cases[] = {
        {"read-only file", DeviceFault::ReadOnly, true},
        {"full disk", DeviceFault::DiskFull, true},
        {"no descriptors left", DeviceFault::CannotOpen, false},
        {"failing disk", DeviceFault::IoError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("Coin", 2500);
        PlayerPrefs::SetString("NickName", "kept");
        PlayerPrefs::Close();
        // Taken after Close, when the values are in the database file itself, so the later
        // comparison covers them.
        const std::string before = ReadBytes(File());
        {
            // The shim has to exist before Open and outlive the connection made through it, hence
            // the Close at the end of this block.
            FaultyVfs vfs(c.fault);
            Debug::StartCapture();
            EXPECT_FALSE(PlayerPrefs::Open(dir_));
            // Proves that the fault was really met; without it a shim that is never asked would
            // let the case pass for the wrong reason.
            EXPECT_GT(vfs.Injected(), 0);
            EXPECT_TRUE(PlayerPrefs::RunningFromMemory());
            EXPECT_TRUE(SomeLineContainsAll({File().string(), "untouched"}));
            // A read-only file and a full disk still allow reading, so the run starts with 2500.
            // With the other two faults nothing can be read and the default 0 comes back.
            EXPECT_EQ(PlayerPrefs::GetInt("Coin"), c.valuesReadable ? 2500 : 0);
            // This run still plays: its writes live in memory.
            PlayerPrefs::SetInt("Coin", 7);
            EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 7);
            PlayerPrefs::Close();
        }
        EXPECT_TRUE(CorruptCopies(dir_).empty());
        EXPECT_EQ(ReadBytes(File()), before);

        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        EXPECT_FALSE(PlayerPrefs::RunningFromMemory());
        // The 7 written during the faulty run lived in memory only, so the stored 2500 is back.
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 2500);
        EXPECT_EQ(PlayerPrefs::GetString("NickName"), "kept");
    }
}

TEST_F(PlayerPrefsTest, FolderInThePlaceOfTheProfileIsLeftAlone) {
    PlayerPrefs::Close();
    fs::remove(File());
    fs::create_directory(File());
    // The content makes it visible if the folder were emptied, renamed or replaced.
    WriteBytes(File() / "inside", "someone's file");
    EXPECT_FALSE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::RunningFromMemory());
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    EXPECT_EQ(ReadBytes(File() / "inside"), "someone's file");
}

TEST_F(PlayerPrefsTest, ATransactionTheDiskRefusesRollsBackWhole) {
    // The fixture's connection was opened without the shim, so the store has to be opened again
    // once the shim is in place.
    PlayerPrefs::Close();
    FaultyVfs vfs;
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("Coin", 100);
    {
        PrefsTransaction transaction;
        PlayerPrefs::SetInt("Coin", 40);
        PlayerPrefs::SetInt("ball 3", 1);
        // The fault starts after both writes were made, so it is Commit that meets the full disk
        // with a complete transaction pending.
        vfs.Set(DeviceFault::DiskFull);
        Debug::StartCapture();
        EXPECT_FALSE(transaction.Commit());
        EXPECT_TRUE(SomeLineContainsAll({"rolled", File().string()}));
    }
    // Checked while the disk still refuses writes: the running store must show the old 100, not
    // the 40 that was rolled back.
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    vfs.Set(DeviceFault::None);
    // Reading from the file without the fault shows that no half of the transaction reached it:
    // neither the 40 nor the new key.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_FALSE(PlayerPrefs::HasKey("ball 3"));
    PlayerPrefs::Close();  // before the shim it was opened through goes
}

// The real thing where the system allows it: a child process with its descriptor limit used up.
TEST_F(PlayerPrefsTest, RealDescriptorLimitLeavesTheProfileUntouched) {
    PlayerPrefs::SetInt("Coin", 31);
    PlayerPrefs::Close();
    const std::string before = ReadBytes(File());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);
        Debug::SetQuiet(true);
        // Both the soft and the hard limit go down to 64, so the loop below fills the table after
        // a few dozen calls. As this cannot be undone without privileges, it happens in a child.
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(77);
        // Copies descriptor 0 until the system refuses, leaving none for the store to open the
        // profile with.
        while (dup(0) >= 0) {}
        const bool opened = PlayerPrefs::Open(dir_);
        _exit(!opened && PlayerPrefs::RunningFromMemory() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot lower the descriptor limit here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the store did not fall back to memory";
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    EXPECT_EQ(ReadBytes(File()), before);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 31);
}

// Child side of the full-disk test: a small file system of its own, filled to the last byte.
[[noreturn]] void FillTheDiskUnderAProfile(const fs::path& mount) {
    alarm(30);
    Debug::SetQuiet(true);
    fs::create_directories(mount);
    // The order matters: a mount namespace of its own first, then private propagation, and only
    // then the small tmpfs. That way the mount stays invisible outside and disappears with the
    // child. The calls are written ::mount because the parameter hides the function's name.
    if (unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k") != 0) {
        _exit(77);
    }
    // Each step has its own exit code, so the parent's failure message tells which one went wrong.
    if (!PlayerPrefs::Open(mount)) _exit(10);
    PlayerPrefs::SetInt("Coin", 2500);
    PlayerPrefs::Close();
    {
        std::ofstream filler(mount / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Flushing after each block brings the error out at the block that no longer fits instead
        // of leaving it in the stream's buffer. 256k holds at most 64 such blocks, so the loop
        // ends soon.
        while (filler.write(block.data(), block.size()) && filler.flush()) {}
    }
    const bool opened = PlayerPrefs::Open(mount);
    const bool fellBack = !opened && PlayerPrefs::RunningFromMemory();
    PlayerPrefs::Close();
    if (!CorruptCopies(mount).empty()) _exit(11);
    if (!fellBack) _exit(12);
    // Frees the space again; the profile written before the disk filled up must then open normally
    // with its 2500.
    fs::remove(mount / "filler");
    if (!PlayerPrefs::Open(mount) || PlayerPrefs::GetInt("Coin") != 2500) _exit(13);
    PlayerPrefs::Close();
    _exit(0);
}

// The real thing where the system allows it (root with a mount namespace).
TEST_F(PlayerPrefsTest, RealFullDiskLeavesTheProfileUntouched) {
    PlayerPrefs::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) FillTheDiskUnderAProfile(dir_ / "small");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a small file system here";
    // 11: moved aside; 12: did not fall back to memory; 13: the value was gone after freeing the disk.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Child side of the read-only tests: opens the store on dir as a user who may read the profile but
// not write it (nobody, when the tests run as root) and reports, one per line, whether the run
// went on from memory, its coins and nickname, and how it said it started.
[[noreturn]] void ReadAsAnotherUser(const fs::path& dir, int report) {
    alarm(30);
    Debug::SetQuiet(true);
    if (!BecomeOrdinaryUser()) _exit(77);
    // If the reader can still write to the folder or the file, the case would prove nothing, so
    // the child asks for a skip through exit code 77.
    if (access(dir.c_str(), W_OK) == 0 || access((dir / "profile.db").c_str(), W_OK) == 0) _exit(77);
    Debug::StartCapture();
    const bool opened = PlayerPrefs::Open(dir);
    std::string source;
    std::string logWarning;
    for (const std::string& line : Debug::CapturedLines()) {
        if (line.find("starts from the values of") != std::string::npos) source = line;
        if (line.find("-wal") != std::string::npos) logWarning = line;
    }
    // Five lines in a fixed order, which the parent reads by index. The last two stay in place as
    // empty lines when no such message was logged, so the count does not depend on the outcome.
    const std::string text = std::string(!opened && PlayerPrefs::RunningFromMemory() ? "memory" : "file") + "\n" +
                             std::to_string(PlayerPrefs::GetInt("Coin")) + "\n" + PlayerPrefs::GetString("NickName") +
                             "\n" + source + "\n" + logWarning + "\n";
    _exit(write(report, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
}

// Runs ReadAsAnotherUser in a child and returns its report lines; empty with failure set when
// there are none.
std::vector<std::string> ReportOfAnotherUser(const fs::path& dir, std::string& failure) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ReadAsAnotherUser(dir, pipeEnds[1]);
    }
    // The parent's copy of the write end must go before the loop below; as long as it is open,
    // read would never see the end of the pipe.
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    // Reads to the end before waiting for the child, so that a report larger than the pipe's
    // buffer cannot block both sides.
    for (ssize_t n; child > 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        failure = "could not start the reader";
        return {};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = WIFEXITED(status) ? "reader exit " + std::to_string(WEXITSTATUS(status)) : "reader killed";
        return {};
    }
    std::vector<std::string> lines;
    // Empty lines are kept and anything after the last newline is dropped. A report ending in two
    // newlines thus still gives its empty fifth entry.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Child side of the killed-writer cases: stores a coin count and ends without closing the store,
// so the new value is in the write-ahead log only.
[[noreturn]] void WriteAndDie(const fs::path& dir, int coin) {
    Debug::SetQuiet(true);
    if (!PlayerPrefs::Open(dir)) _exit(3);
    PlayerPrefs::SetInt("Coin", coin);
    _exit(0);
}

std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
    }
    // Directory order is unspecified; sorting lets two snapshots be compared directly. Since names
    // and contents are both included, a file added, removed or changed makes them differ.
    std::sort(files.begin(), files.end());
    return files;
}

void SetModes(const fs::path& dir, mode_t folder, mode_t file) {
    for (const auto& entry : fs::directory_iterator(dir)) chmod(entry.path().c_str(), file);
    chmod(dir.c_str(), folder);
}

// A profile the player may read but not write (a read-only mount, a profile of another user):
// the run goes on from memory with the stored values, and the files stay exactly as they were.
TEST_F(PlayerPrefsTest, ProfileReadableButNotWritableStartsFromItsValues) {
    enum class Last { ClosedCleanly, Killed, KilledAndIndexLost };
    // The third case loses the index file that belongs to the log. A reader without write access
    // cannot build a new one there, so it sees 1000, while 1234 waits in the log. In the last case
    // '?', '#' and %41 would change the meaning of the path if it went into a file URI unescaped.
    const struct {
        const char* name;
        const char* folder;
        Last last;      // how the last run that wrote the profile ended
        int coinsRead;  // 1000 was saved cleanly, then 1234
    } cases[] = {
        {"closed cleanly", "plain", Last::ClosedCleanly, 1234},
        {"killed with its log left", "plain", Last::Killed, 1234},
        // Only what reached the file itself is readable; the log is kept for later.
        {"log left without its index", "plain", Last::KilledAndIndexLost, 1000},
        {"folder named with URI signs", "a ?b#c%41d&mode=rw;e", Last::ClosedCleanly, 1234},
    };
    PlayerPrefs::Close();
    // The reader is another user: it must be able to reach the folder.
    chmod(dir_.c_str(), 0755);
    const bool root = geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / c.name / c.folder;
        fs::create_directories(dir);
        // Set explicitly so that the process's umask cannot shut the other user out of the
        // intermediate folder.
        chmod((dir_ / c.name).c_str(), 0755);
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        PlayerPrefs::SetInt("Coin", 1000);
        PlayerPrefs::SetString("NickName", "Ada01");
        PlayerPrefs::Close();
        if (c.last == Last::ClosedCleanly) {
            ASSERT_TRUE(PlayerPrefs::Open(dir));
            PlayerPrefs::SetInt("Coin", 1234);
            PlayerPrefs::Close();
            // A clean close folds the log into the database and removes it, which is what
            // separates this case from the killed ones.
            ASSERT_FALSE(fs::exists(dir / "profile.db-wal"));
        } else {
            const pid_t writer = fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) WriteAndDie(dir, 1234);
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            // Confirms the setup: the value 1234 was left in a log that is not empty.
            ASSERT_GT(fs::file_size(dir / "profile.db-wal"), 0u);
            if (c.last == Last::KilledAndIndexLost) fs::remove(dir / "profile.db-shm");
        }
        // Owned by root and readable by all when root runs the tests; else only unwritable.
        SetModes(dir, root ? 0755 : 0555, root ? 0644 : 0444);
        const auto before = Snapshot(dir);

        std::string failure;
        const std::vector<std::string> report = ReportOfAnotherUser(dir, failure);
        // Restored before the first check that can leave the test, so that a skip or failure does
        // not leave a folder nobody can clean up. The writing start further down needs it too.
        SetModes(dir, 0755, 0644);
        if (failure == "reader exit 77") GTEST_SKIP() << "cannot take write access away from the reader here";
        ASSERT_EQ(report.size(), 5u) << failure;
        EXPECT_EQ(report[0], "memory");
        EXPECT_EQ(report[1], std::to_string(c.coinsRead));
        EXPECT_EQ(report[2], "Ada01");
        EXPECT_NE(report[3].find((dir / "profile.db").string()), std::string::npos) << report[3];
        // A warning that names the log is due exactly when its values could not be read; in the
        // other cases its line must be empty.
        EXPECT_EQ(report[4].empty(), c.last != Last::KilledAndIndexLost) << report[4];
        EXPECT_TRUE(Snapshot(dir) == before) << "the reader changed the folder";

        // The next start that may write finds every value, the logged ones included.
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        // After the lost index the count goes from 1000 to 1234 here, which shows that the log was
        // kept and replayed.
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1234);
        EXPECT_EQ(PlayerPrefs::GetString("NickName"), "Ada01");
        PlayerPrefs::Close();
    }
}

// Child side of the crash test: writes a, then b, then s, counting up from first, until
// it is killed. Signals the parent once the store is open.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int first, int readyPipe) {
    alarm(30);  // never outlive a parent that stopped waiting
    Debug::SetQuiet(true);
    if (!PlayerPrefs::Open(dir)) _exit(3);
    const char ready = 1;
    // Sent after Open, so the parent's delay is spent in the write loop and not in starting the
    // store.
    if (write(readyPipe, &ready, 1) != 1) _exit(4);
    for (int i = first; i < INT_MAX; ++i) {
        PlayerPrefs::SetInt("a", i);
        PlayerPrefs::SetInt("b", i);
        PlayerPrefs::SetString("s", std::to_string(i));
    }
    _exit(5);
}

// Starts a writer, kills it after a delay and returns its wait status.
int KillWriterAfter(const fs::path& dir, int first, int delayMicroseconds) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        WriteUntilKilled(dir, first, pipeEnds[1]);
    }
    // With the parent's write end closed, a child that dies before reporting makes read return 0
    // instead of blocking forever.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return -1;
    }
    char ready = 0;
    const bool opened = read(pipeEnds[0], &ready, 1) == 1;
    close(pipeEnds[0]);
    if (opened) usleep(static_cast<useconds_t>(delayMicroseconds));
    // Safe even if the child has already ended: it has not been waited for yet, so its process id
    // cannot belong to another process. In that case the status holds its own exit code, and the
    // caller's check for SIGKILL fails.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number. "12x" stops before the end and "" gives an error, so both
    // come back as nullopt, and a torn string cannot pass as a smaller number.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

TEST_F(PlayerPrefsTest, KillingAWriterNeverCorruptsOrTearsValues) {
    const QuietLog quiet;
    // A fixed seed gives the same series of delays in each run, though where a kill lands still
    // depends on scheduling.
    Random::InitState(90210);
    int baseline = 0;
    PlayerPrefs::SetInt("a", baseline);
    PlayerPrefs::SetInt("b", baseline);
    PlayerPrefs::SetString("s", std::to_string(baseline));

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerPrefs::Close();  // a connection must not cross fork
        // Starting at baseline + 1 makes each value of this round differ from the stored ones. The
        // delay is between about 1 and 30 milliseconds.
        const int status = KillWriterAfter(dir_, baseline + 1, Random::Range(1000, 30001));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself with status " << status;

        Debug::StartCapture();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        ASSERT_TRUE(CorruptCopies(dir_).empty());
        const int a = PlayerPrefs::GetInt("a", -1);
        const int b = PlayerPrefs::GetInt("b", -1);
        const std::optional<int> s = ParseInt(PlayerPrefs::GetString("s"));
        ASSERT_TRUE(s.has_value());

        // The writer goes a = i, b = i, s = i; a kill can land between any two of them.
        ASSERT_GE(b, baseline);
        // With i = 8 after a finished 7, a kill leaves a=8 b=7 s=7, or a=8 b=8 s=7, or all three
        // at 8. Anything else means that a write was lost, torn or out of order.
        ASSERT_TRUE(a == b || a == b + 1) << a << " " << b;
        if (a == b + 1) {
            ASSERT_EQ(*s, b);
        } else {
            // s may lag by one only if this round wrote b. With b still at the baseline, s was
            // brought level before the round and must be equal.
            ASSERT_TRUE(*s == b || (*s == b - 1 && b > baseline)) << *s << " " << b;
        }

        // a is written first and is therefore the furthest value. Raising b and s to it restores
        // the equal start on which the next round's checks rest.
        baseline = a;
        PlayerPrefs::SetInt("b", baseline);
        PlayerPrefs::SetString("s", std::to_string(baseline));
    }
    // Otherwise every kill landed before the first write and nothing was tested.
    EXPECT_GT(baseline, 0);
}

}  // namespace
