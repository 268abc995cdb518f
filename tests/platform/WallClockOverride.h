#pragma once
// Sets what the system's wall clock tells this process, for dates no clock in the lab shows
// (past April 2262, where a count of nanoseconds in 64 bits runs out). The test binary carries
// its own clock_gettime: CLOCK_REALTIME answers the set time; every other clock, and the wall
// clock while nothing is set, come from the C library. The whole process sees it, so set it in a
// forked child only.

#include <cstdint>

namespace WallClockOverride {

// From now on the system's wall clock stands at this many seconds after 1970-01-01 00:00:00 UTC.
void Set(int64_t unixSeconds);

}  // namespace WallClockOverride
