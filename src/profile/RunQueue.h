#pragma once
// Finished runs waiting to be sent to the service, oldest first, in the profile. A run is
// queued in the same transaction as the result that stores it, and leaves only once the
// service has answered for it, so a kill at any moment neither loses nor doubles one. Each
// entry is the exact body that is sent, so every try of a run sends the same bytes.

#include <string>
#include <string_view>

class RunQueue {
public:
    RunQueue() = delete;

    // Adds a run's body behind the others (joins an open transaction).
    static void Push(std::string_view body);
    // The oldest run's body, "" when the queue is empty.
    static std::string Front();
    // Removes the oldest run.
    static bool Pop();
    // Runs waiting.
    static int Size();
};
