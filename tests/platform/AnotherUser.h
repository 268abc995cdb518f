#pragma once
// For a forked child that must meet the file system as a user without special rights: the tests
// run as root here, and root may write anything.

#include <grp.h>
#include <unistd.h>

// Drops this process to nobody/nogroup when it runs as root; false when that fails. A process
// that is not root keeps its user, and the test relies on file modes alone.
inline bool BecomeAnotherUser() {
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}
