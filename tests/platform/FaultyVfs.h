#pragma once
// A SQLite file layer for tests that wraps the real one and makes the device misbehave on
// demand, so the store's reaction to a read-only file, a full disk, no free descriptors or a
// failing disk can be tested as any user, root included.

#include <sqlite3.h>

enum class DeviceFault {
    None,        // everything passes through
    ReadOnly,    // the database file opens read-only and refuses writes; its folder stays writable
    DiskFull,    // every write fails with SQLITE_FULL
    CannotOpen,  // no file opens (SQLITE_CANTOPEN), as with no descriptors left
    IoError,     // every read and write fails with SQLITE_IOERR
};

// While alive, the shim is SQLite's default file layer; files opened through it see the
// fault set at the moment of each call. Close every database opened through it before it goes.
class FaultyVfs {
public:
    explicit FaultyVfs(DeviceFault fault = DeviceFault::None);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Changes the fault for every call from now on.
    void Set(DeviceFault fault);
    // Calls that failed because of a fault since the shim was made.
    int Injected() const;

private:
    sqlite3_vfs vfs_{};
};
