/*
 * Keeps a first-in, first-out queue in the profile as numbered entries plus two counters: runs sit
 * in slots First up to but not including End, so 2 and 5 mean slots 2, 3 and 4. Push writes at
 * End, Front reads without removing, and Pop drops the entry, so a sender calls Front, then Pop
 * once that run is dealt with.
 */
#include "profile/RunQueue.h"

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"

namespace {

constexpr std::string_view kKeyFirst = "RunQueue_First";
constexpr std::string_view kKeyEnd = "RunQueue_End";

std::string KeyEntry(int slot) { return "RunQueue " + std::to_string(slot); }

int First() { return PlayerPrefs::GetInt(kKeyFirst, 0); }

int End() { return PlayerPrefs::GetInt(kKeyEnd, 0); }

}  // namespace

void RunQueue::Push(std::string_view body) {
    PrefsTransaction transaction;
    const int end = End();
    PlayerPrefs::SetString(KeyEntry(end), body);
    PlayerPrefs::SetInt(kKeyEnd, end + 1);
    transaction.Commit();
}

std::string RunQueue::Front() {
    if (Size() <= 0) return {};
    return PlayerPrefs::GetString(KeyEntry(First()));
}

bool RunQueue::Pop() {
    PrefsTransaction transaction;
    const int first = First();
    // An empty queue returns false, as a failed commit does, before anything is written.
    if (first >= End()) return false;
    PlayerPrefs::DeleteKey(KeyEntry(first));
    // Emptied: the slots start again from 0, so the numbers never run out.
    if (first + 1 == End()) {
        PlayerPrefs::SetInt(kKeyFirst, 0);
        PlayerPrefs::SetInt(kKeyEnd, 0);
    } else {
        PlayerPrefs::SetInt(kKeyFirst, first + 1);
    }
    return transaction.Commit();
}

int RunQueue::Size() {
    const int size = End() - First();
    return size > 0 ? size : 0;
}
