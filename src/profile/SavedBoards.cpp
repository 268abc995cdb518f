/*
 * Stores two texts per ranking board under two keys and reads them back; Keep writes both in one
 * transaction, so the list and the own row come from the same answer.
 */
#include "profile/SavedBoards.h"

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"

namespace {

std::string KeyList(std::string_view board) { return "Board " + std::string(board); }
std::string KeyAround(std::string_view board) { return "Board around " + std::string(board); }

}  // namespace

void SavedBoards::Keep(std::string_view board, std::string_view list, std::string_view around) {
    PrefsTransaction transaction;
    PlayerPrefs::SetString(KeyList(board), list);
    PlayerPrefs::SetString(KeyAround(board), around);
    transaction.Commit();
}

bool SavedBoards::Find(std::string_view board, std::string& list, std::string& around) {
    // The list key alone decides, so a kept empty list still counts as found; on false both
    // outputs stay untouched.
    if (!PlayerPrefs::HasKey(KeyList(board))) return false;
    list = PlayerPrefs::GetString(KeyList(board));
    around = PlayerPrefs::GetString(KeyAround(board));
    return true;
}
