/*
 * Fills the achievements sheet from two sources: the stored progress gives the counts and bars,
 * while the game services' state decides whether a row is reached and on which day. Rows and
 * milestones are paired by index, so both must keep the same order. The summary is added up in the
 * same pass that fills the rows, so it agrees with the badges shown.
 */
#include "screens/PanelAchievements.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/services/Catalogue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/GameServicesSync.h"
#include "shell/Utility.h"

namespace {

// Locked badges are drawn as a dim silhouette.
constexpr Color kLockedTint{0.35f, 0.38f, 0.5f, 0.7f};

// An id that the catalogue lacks is shown as it is, so a row never goes without a name.
std::string NameOf(std::string_view id) {
    for (const CatalogueEntry& e : Catalogue::Get().achievements)
        if (e.id == id) return e.name;
    return std::string(id);
}

// Narrows a count to the int the separator function is given: 2,500,000,000 becomes 2,000,000,000
// instead of overflowing.
int Clamp(long value) { return static_cast<int>(std::clamp(value, 0L, 2000000000L)); }

}  // namespace

// With a goal of 1,000, a count of 1,250 reads "1,000 / 1,000" and a negative one reads 0. The
// goal must not be negative, or the clamp's bounds would cross.
std::string PanelAchievements::ProgressText(const Achievements::Milestone& milestone,
                                            const Achievements::Progress& progress) {
    const long shown = std::clamp(Achievements::Measured(progress, milestone.measure), 0L, milestone.goal);
    return Utility::ChangeThousandsSeparator(Clamp(shown)) + " / " +
           Utility::ChangeThousandsSeparator(Clamp(milestone.goal)) + " " +
           std::string(Achievements::Unit(milestone.measure));
}

std::string PanelAchievements::DateText(const std::string& reachedDate, bool reached) {
    if (!reached) return "Not reached";
    return reachedDate.empty() ? std::string("Reached") : std::string("Reached\n").append(reachedDate);
}

void PanelAchievements::SetData() {
    // Has to run before the states are read, so that a milestone unlocked by this check already
    // shows as reached in this fill.
    Achievements::CheckStored();
    const Achievements::Progress progress = Achievements::Stored();
    int reachedCount = 0;
    int gemsEarned = 0;
    // The shorter of the two lists sets the count, so neither index runs past its end.
    const size_t count = std::min(rows.size(), Achievements::kMilestones.size());
    for (size_t i = 0; i < count; ++i) {
        const Achievements::Milestone& m = Achievements::kMilestones[i];
        const Row& row = rows[i];
        const bool reached = GameServicesSync::State(m.id) != GameServicesSync::AchievementState::NotReached;
        if (reached) {
            ++reachedCount;
            gemsEarned += m.gems;
        }
        if (row.badge) row.badge->color = reached ? Color::white() : kLockedTint;
        Utility::SetShown(row.lock, !reached);
        Utility::SetShown(row.check, reached);
        if (row.name) row.name->text = NameOf(m.id);
        if (row.progress) row.progress->text = ProgressText(m, progress);
        if (row.bar) {
            const long measured = std::clamp(Achievements::Measured(progress, m.measure), 0L, m.goal);
            // A reached row shows a full bar whatever its count says. Otherwise 632 of 1,000 fills
            // 0.632; the casts keep the division from being cut to 0, and the goal must be above
            // zero.
            row.bar->SetValueWithoutNotify(reached ? 1.0f : static_cast<float>(measured) / static_cast<float>(m.goal));
        }
        if (row.date) row.date->text = DateText(GameServicesSync::ReachedDate(m.id), reached);
        if (row.reward) row.reward->text = std::string("+").append(std::to_string(m.gems));
    }
    if (textSummary)
        textSummary->text = std::to_string(reachedCount) + " of " + std::to_string(count) + " reached, " +
                            std::to_string(gemsEarned) + " gems earned";
}
