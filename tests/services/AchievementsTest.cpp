/*
 * Checks the rule that turns a player's progress into reached milestones, and that the engine's
 * catalogue lists the same milestones. Reached returns a bit mask in which bit i stands for
 * kMilestones[i], and Ids turns it into a set of ids that can be compared by name.
 */
#include "services/Achievements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/services/Catalogue.h"
#include "shell/AppOptions.h"

namespace {

// A mask of 5 has bits 0 and 2 set and gives the ids of kMilestones[0] and kMilestones[2].
// Comparing sets keeps the tests independent of table order.
std::set<std::string_view> Ids(uint32_t reached) {
    std::set<std::string_view> out;
    for (size_t i = 0; i < Achievements::kMilestones.size(); ++i)
        if (reached & (1u << i)) out.insert(Achievements::kMilestones[i].id);
    return out;
}

}  // namespace

TEST(AchievementsTest, MilestonesReachedByATurnTotalOrCombo) {
    using P = Achievements::Progress;
    // Progress is filled by position: turn, blocks, combo, all clears, games. Milestones are
    // cumulative, so turn 200 also holds 50 and 100. The five billion blocks do not fit a 32-bit
    // int, and brace initialization would refuse to narrow them.
    const struct {
        const char* what;
        P progress;
        std::set<std::string_view> reached;
    } cases[] = {
        {"nothing yet", P{1, 0, 0, 0, 0}, {}},
        {"turn 49 is not turn 50", P{49, 999, 9, 0, 0}, {}},
        {"turn 50", P{50, 0, 0, 0, 0}, {GPGSIds::achievement_turn_50}},
        {"turn 100 also holds turn 50",
         P{100, 0, 0, 0, 0},
         {GPGSIds::achievement_turn_50, GPGSIds::achievement_turn_100}},
        {"turn 199", P{199, 0, 0, 0, 0}, {GPGSIds::achievement_turn_50, GPGSIds::achievement_turn_100}},
        {"turn 200",
         P{200, 0, 0, 0, 0},
         {GPGSIds::achievement_turn_50, GPGSIds::achievement_turn_100, GPGSIds::achievement_turn_200}},
        {"1,000 blocks", P{1, 1000, 0, 0, 0}, {GPGSIds::achievement_blocks_1000}},
        {"9,999 blocks", P{1, 9999, 0, 0, 0}, {GPGSIds::achievement_blocks_1000}},
        {"10,000 blocks", P{1, 10000, 0, 0, 0}, {GPGSIds::achievement_blocks_1000, GPGSIds::achievement_blocks_10000}},
        {"totals past an int",
         P{1, 5000000000L, 0, 0, 0},
         {GPGSIds::achievement_blocks_1000, GPGSIds::achievement_blocks_10000}},
        {"combo 10", P{1, 0, 10, 0, 0}, {GPGSIds::achievement_combo_10}},
        {"first all clear", P{1, 0, 0, 1, 0}, {GPGSIds::achievement_all_clear}},
        {"first game", P{1, 0, 0, 0, 1}, {GPGSIds::achievement_first_game}},
        {"damaged negative totals reach nothing", P{-5, -1, -3, -1, -1}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Ids(Achievements::Reached(c.progress)), c.reached) << c.what;
}

TEST(AchievementsTest, EveryMilestoneIsNamedInTheCatalogueTheEngineShows) {
    const EngineOptions options = AppOptions();
    std::set<std::string> named;
    for (const CatalogueEntry& e : options.catalogue.achievements) named.insert(e.id);
    std::set<std::string> ids;
    for (const Achievements::Milestone& m : Achievements::kMilestones) ids.insert(std::string(m.id));
    // Equality covers both directions: a milestone missing from the catalogue fails, and so does a
    // catalogue entry without a milestone.
    EXPECT_EQ(named, ids);
    // The set swallows repeats, so a duplicated id would show as a list longer than the set.
    EXPECT_EQ(options.catalogue.achievements.size(), named.size()) << "no id twice";
}
