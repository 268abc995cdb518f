/*
 * Stores each finished game through a queue, so that games reach the profile in the order they
 * were played. Store numbers the new outcome, puts it at the back and flushes at once. Whatever is
 * refused stays in waiting_, and Update tries again on a timer. Without a keeper the outcome gets
 * a single direct attempt and is lost if that fails.
 */
#include "shell/PendingOutcomes.h"

#include <cstddef>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/Settings.h"
#include "services/Achievements.h"
#include "services/GameServicesSync.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

// Labels may show totals the profile just refused, or miss ones it just took.
void RefreshCurrency() {
    if (CoinGem* display = CoinGem::Existing()) {
        display->SetCoin();
        display->SetGem();
    }
}

}  // namespace

bool PendingOutcomes::Store(GameOutcome outcome) {
    PendingOutcomes* keeper = instance();
    if (!keeper) {
        outcome.id = GameOutcome::NextId(GameOutcome::LastStored());
        if (outcome.Store() != GameOutcome::Result::NotSaved) return true;
        RefreshCurrency();
        Debug::LogWarning("PendingOutcomes: the outcome of this game could not be saved and nothing can keep it");
        return false;
    }
    std::vector<GameOutcome>& waiting = keeper->waiting_;
    // Numbers continue from the last waiting game, since the profile does not know it yet: with 7
    // stored and 8 and 9 waiting, the new game becomes 10.
    outcome.id = GameOutcome::NextId(waiting.empty() ? GameOutcome::LastStored() : waiting.back().id);
    const size_t earlier = waiting.size();
    waiting.push_back(outcome);
    keeper->Flush();
    if (waiting.empty()) {
        // Only the games that were already waiting are announced. With two waiting, the flush
        // stores three and Saved is told 2; the new game just returns true.
        if (earlier > 0) keeper->Saved(earlier);
        return true;
    }
    // The flush just now counts as a try, so the next one comes a full kRetrySeconds later.
    keeper->sinceTry_ = 0.0f;
    CommonUI::Toast(kWaitingToast);
    Debug::LogWarning("PendingOutcomes: the profile refused the outcome of game " + std::to_string(outcome.id) + "; " +
                      std::to_string(waiting.size()) + " waiting, trying again every " +
                      std::to_string(static_cast<int>(kRetrySeconds)) + " s");
    return false;
}

PendingOutcomes* PendingOutcomes::instance() {
    const PlayManager* manager = PlayManager::Existing();
    return manager ? manager->gameObject()->GetComponent<PendingOutcomes>() : nullptr;
}

void PendingOutcomes::Update() {
    if (waiting_.empty()) return;
    // Unscaled time keeps the retries going while the game's time scale is 0.
    sinceTry_ += Time::unscaledDeltaTime();
    if (sinceTry_ < kRetrySeconds) return;
    sinceTry_ = 0.0f;
    if (const size_t stored = Flush()) Saved(stored);
}

size_t PendingOutcomes::Flush() {
    // Inside an open transaction the store would be kept only if that one commits, while the
    // game would already be off this list.
    if (PrefsTransaction::AnyOpen()) return 0;
    // Stops at the first refusal, so no later game is stored ahead of an earlier one. Any result
    // other than NotSaved takes the game off the list.
    size_t stored = 0;
    while (stored < waiting_.size() && waiting_[stored].Store() != GameOutcome::Result::NotSaved) ++stored;
    // Copied before the erase below removes it; Saved needs its turn and highest combo.
    if (stored > 0) lastStored_ = waiting_[stored - 1];
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(stored));
    if (!waiting_.empty()) RefreshCurrency();
    return stored;
}

void PendingOutcomes::Saved(size_t count) {
    Debug::Log("PendingOutcomes: stored " + std::to_string(count) + " waiting game outcome(s)");
    RefreshCurrency();
    // The result reported the best and checked the game-end milestones against totals that
    // did not hold these games yet.
    GameServicesSync::ReportBest(Settings::kLeaderboardId, {});
    Achievements::CheckGameEnd(lastStored_.turn, lastStored_.counts.highestCombo);
    CommonUI::Toast(count == 1 ? kSavedToast : kSavedManyToast);
}
