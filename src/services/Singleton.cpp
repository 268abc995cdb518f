/*
 * Collects one reset function per singleton type in use and runs them when a new engine run
 * begins.
 */
#include "services/Singleton.h"

namespace {

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void Singletons::BeginRun() {
    // The list is kept afterwards, because each type registers only once per process.
    for (void (*reset)() : Resets()) reset();
}

void Singletons::Track(void (*reset)()) { Resets().push_back(reset); }
