#pragma once
// The player's profile: a typed key-value store in one SQLite file. Every write is committed
// before it returns (or, inside a PrefsTransaction, together with the scope's other writes),
// so killing the game or losing power never loses or corrupts a saved value. Use from the
// main thread only.

#include <filesystem>
#include <string>
#include <string_view>

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Opens or creates <dir>/profile.db; false when it had to fall back to a store in memory
    // that is lost on exit. Only a file SQLite finds damaged (or not ours) is moved aside and
    // replaced; a file the device refuses for now (read-only, full, out of descriptors, I/O
    // error, locked) is left untouched and this run starts from whatever values it still reads.
    static bool Open(const std::filesystem::path& dir);
    // Opens an empty store in memory on purpose (a replay): it reads no file and keeps nothing,
    // and it is not the fall-back RunningFromMemory reports.
    static void OpenInMemory();
    // Closes the store; the next access opens DefaultDataDir() again.
    static void Close();
    // $<APP>_DATA_DIR, else $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app> (AppInfo::Name).
    static std::filesystem::path DefaultDataDir();
    // Path of the open database file; empty when closed or running from memory.
    static std::filesystem::path Path();
    // True when Open fell back to memory: nothing written this run will be kept.
    static bool RunningFromMemory();

    // Integer stored under key, or def when absent or stored as another type.
    static int GetInt(std::string_view key, int def = 0);
    // Float stored under key, or def when absent or stored as another type.
    static float GetFloat(std::string_view key, float def = 0.0f);
    // String stored under key, or def when absent or stored as another type.
    static std::string GetString(std::string_view key, std::string_view def = "");

    // Stores an integer under key, replacing any value of any type.
    static void SetInt(std::string_view key, int value);
    // Stores a float under key, replacing any value of any type; refuses NaN.
    static void SetFloat(std::string_view key, float value);
    // Stores a string (any bytes) under key, replacing any value of any type.
    static void SetString(std::string_view key, std::string_view value);

    // True when some value is stored under key.
    static bool HasKey(std::string_view key);
    // Removes the value stored under key, if any.
    static void DeleteKey(std::string_view key);
    // Removes every stored value.
    static void DeleteAll();
    // Does nothing: every write outside a PrefsTransaction is already committed when it returns.
    static void Save();

private:
    friend class PrefsTransaction;
    // One open PrefsTransaction: the store it was opened on and its nesting level (1 = outermost).
    struct Scope {
        int generation = 0;
        int depth = 0;
    };
    // Opens a transaction scope nested in any open one.
    static Scope BeginScope();
    // Ends the innermost scope, keeping its writes when commit is set; true when they were kept.
    static bool EndScope(Scope scope, bool commit);
    // How many scopes are open (nested ones included).
    static int OpenScopes();
};
