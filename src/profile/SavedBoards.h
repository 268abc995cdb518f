#pragma once
// The last answer of the service for each ranking board, kept in the profile so the panel can
// show it, marked offline, when the service cannot be reached.

#include <string>
#include <string_view>

class SavedBoards {
public:
    SavedBoards() = delete;

    // Keeps the list text of board (already read as a ranking list) and its own row's text.
    static void Keep(std::string_view board, std::string_view list, std::string_view around);
    // The kept list of board; false when none was ever kept.
    static bool Find(std::string_view board, std::string& list, std::string& around);
};
