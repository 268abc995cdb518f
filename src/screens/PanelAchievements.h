#pragma once
// The achievements sheet: one row per achievement with its badge, name, progress ("632 /
// 1,000 blocks" and a bar), the day it was reached and the gems it gives; a line on top counts
// the achievements reached and the gems they gave.

#include <string>
#include <vector>

#include "screens/ServiceScreen.h"
#include "services/Achievements.h"

class GameObject;
class Image;
class Slider;
class Text;

class PanelAchievements : public ServiceScreen {
public:
    struct Row {
        Image* badge = nullptr;
        GameObject* lock = nullptr;   // over the badge while not reached
        GameObject* check = nullptr;  // beside the reward once reached
        Text* name = nullptr;
        Text* progress = nullptr;
        Slider* bar = nullptr;
        Text* date = nullptr;
        Text* reward = nullptr;
    };
    // In the order of Achievements::kMilestones.
    std::vector<Row> rows;
    Text* textSummary = nullptr;

    // Unlocks what the profile has reached already, then fills the rows.
    void SetData() override;

    // "632 / 1,000 blocks": the count (stopping at the goal), the goal and what is counted.
    static std::string ProgressText(const Achievements::Milestone& milestone, const Achievements::Progress& progress);
    // "Reached" over the day for a reached achievement (alone when its day was not kept), else
    // "Not reached".
    static std::string DateText(const std::string& reachedDate, bool reached);
};
