/*
 * Puts a shim between SQLite and its default file layer that can return error codes in place of
 * real results. A new database goes through Open, which opens the real file inside the same memory
 * block and hands out kMethods; later calls on that file check the current fault and then fail or
 * forward. The fault, the real layer and the count sit in one process-wide State() without a lock,
 * so one shim at a time is the rule.
 */
#include "FaultyVfs.h"

#include <cstring>

namespace {

// Kept outside FaultyVfs because the file functions receive a sqlite3_file and no pointer to the
// shim.
struct Shared {
    sqlite3_vfs* real = nullptr;
    DeviceFault fault = DeviceFault::None;
    int injected = 0;
};

Shared& State() {
    static Shared state;
    return state;
}

// Our file: the real one lives right after it in the same block.
struct File {
    // Must stay the first member: SQLite hands back a pointer to this base, and the casts to File
    // rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

int Inject(int rc) {
    ++State().injected;
    return rc;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }

int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    if (State().fault == DeviceFault::IoError) return Inject(SQLITE_IOERR_READ);
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // CannotOpen falls to the default, so files opened before that fault was set go on working.
    switch (State().fault) {
        case DeviceFault::ReadOnly: return Inject(SQLITE_READONLY);
        case DeviceFault::DiskFull: return Inject(SQLITE_FULL);
        case DeviceFault::IoError: return Inject(SQLITE_IOERR_WRITE);
        default: return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    if (State().fault == DeviceFault::IoError) return Inject(SQLITE_IOERR_FSYNC);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// Memory-mapped reads would slip past Read; refusing them makes SQLite use Read.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory functions and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
    // there is a real file to close.
    ours->base.pMethods = nullptr;
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const DeviceFault fault = State().fault;
    if (fault == DeviceFault::CannotOpen) return Inject(SQLITE_CANTOPEN);
    // The database file the user may only read (its folder stays writable), as after chmod 444:
    // the real layer then opens it read-only and says so.
    if (fault == DeviceFault::ReadOnly && ours->mainDb && (flags & SQLITE_OPEN_READWRITE) != 0) {
        // CREATE goes too, since SQLite allows it only together with READWRITE. The real layer
        // reports the outcome in outFlags, and from that SQLite knows the database is read-only.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        ++State().injected;
    }
    sqlite3_vfs* real = State().real;
    const int rc = real->xOpen(real, name, ours->real, flags, outFlags);
    // Looks at the real file's methods and not at rc: a failed open may still need a close, which
    // then reaches the real layer through Close.
    if (ours->real->pMethods != nullptr) ours->base.pMethods = &kMethods;
    return rc;
}

// The first argument is swapped for the real layer, which expects its own object and not the
// shim's.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return State().real->xDelete(State().real, name, syncDir); }

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int rc = State().real->xAccess(State().real, name, flags, out);
    // The real layer answers first, so a failed query keeps its error. Then a yes to read-write
    // turns into a no, while existence checks are left alone.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && State().fault == DeviceFault::ReadOnly) *out = 0;
    return rc;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return State().real->xFullPathname(State().real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return State().real->xDlOpen(State().real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { State().real->xDlError(State().real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return State().real->xDlSym(State().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { State().real->xDlClose(State().real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return State().real->xRandomness(State().real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return State().real->xSleep(State().real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return State().real->xCurrentTime(State().real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return State().real->xGetLastError(State().real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return State().real->xCurrentTimeInt64(State().real, out); }

}  // namespace

FaultyVfs::FaultyVfs(DeviceFault fault) {
    Shared& state = State();
    // Has to run before the shim becomes the default: afterwards this lookup would return the
    // shim, and forwarding would call itself without end.
    state.real = sqlite3_vfs_find(nullptr);
    state.fault = fault;
    state.injected = 0;
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it must cover our part plus the real
    // layer's, which Open places right behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
    vfs_.mxPathname = state.real->mxPathname;
    vfs_.zName = "faulty";
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // SQLite links this object itself into its list, so vfs_ must stay at its address until it is
    // unregistered.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering a known layer again with 1 makes it the default, as it was when the constructor
    // found it.
    sqlite3_vfs_register(State().real, 1);
    State().fault = DeviceFault::None;
}

void FaultyVfs::Set(DeviceFault fault) { State().fault = fault; }

int FaultyVfs::Injected() const { return State().injected; }
