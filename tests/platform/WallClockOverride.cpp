#include "WallClockOverride.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>

namespace {

std::atomic<bool> overridden{false};
std::atomic<int64_t> overrideSeconds{0};

using ClockGetTime = int (*)(clockid_t, timespec*);

// The C library's own clock_gettime, found once.
ClockGetTime Library() {
    static const auto library = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return library;
}

}  // namespace

void WallClockOverride::Set(int64_t unixSeconds) {
    overrideSeconds = unixSeconds;
    overridden = true;
}

// Found before the C library's by every caller in the process: this binary's own code and the
// shared libraries it loads (system_clock::now in libstdc++ among them).
extern "C" int clock_gettime(clockid_t clock, timespec* out) noexcept {
    if (clock == CLOCK_REALTIME && overridden) {
        out->tv_sec = static_cast<time_t>(overrideSeconds.load());
        out->tv_nsec = 0;
        return 0;
    }
    return Library()(clock, out);
}
