#pragma once
// One copy of the desktop game per data folder: an exclusive lock on <dir>/<app>.lock, taken
// without waiting and held for as long as the object lives. Two copies writing one profile
// would each save coins over the other's. The browser build has the page's tab lock instead;
// there this takes nothing and reports Held.

#include <filesystem>
#include <string>

class DataFolderLock {
public:
    enum class State {
        Held,         // this process holds the lock
        Taken,        // another process holds it
        Unavailable,  // no lock can be taken here (logged as a warning); nothing else is wrong
    };

    // Tries once to lock dir (created when missing) for the life of this object.
    explicit DataFolderLock(const std::filesystem::path& dir);
    // Releases the lock; the lock file stays, ready for the next copy.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // How the attempt ended.
    State GetState() const { return state_; }
    // The lock file, whether or not it could be locked.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    [[maybe_unused]] int fd_ = -1;  // unused in the browser build, which locks nothing
    State state_ = State::Unavailable;
};
