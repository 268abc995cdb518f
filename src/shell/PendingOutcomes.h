#pragma once
// Finished games the profile could not take yet (a full disk): kept for the rest of the run
// on the app manager and stored, oldest first, as soon as the profile takes writes again.
// The player is told when a game has to wait and again when it is saved; a best it brings is
// then reported to the leaderboard.

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "profile/GameOutcome.h"

class PendingOutcomes : public Component {
public:
    static constexpr float kRetrySeconds = 2.0f;
    static constexpr std::string_view kWaitingToast = "This game will be saved as soon as it can be.";
    static constexpr std::string_view kSavedToast = "Your last game is saved.";
    static constexpr std::string_view kSavedManyToast = "Your last games are saved.";

    // Numbers the outcome of a game just finished and stores it behind any still waiting; one
    // the profile refuses waits and the player is told. True when it is stored now.
    static bool Store(GameOutcome outcome);
    // The run's instance (on the app manager), or null before the app manager exists.
    static PendingOutcomes* instance();

    // Every kRetrySeconds of real time, stores what waits.
    void Update() override;

private:
    // Stores the waiting outcomes oldest first until the profile refuses one; how many it stored.
    size_t Flush();
    // Tells the player that count waiting games are saved and shows their totals.
    void Saved(size_t count);

    std::vector<GameOutcome> waiting_;
    // The last waiting game that landed: its milestones are checked once it is in the totals.
    GameOutcome lastStored_;
    float sinceTry_ = 0.0f;
};
