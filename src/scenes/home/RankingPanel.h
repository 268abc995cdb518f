#pragma once
// The ranking panel: the scrolled list of ranked players, the player's own row and the spinner.

class PanelRanking;
class Transform;

// Template path of one ranking row.
inline constexpr const char* kRankingRowTemplate = "Home/RankingRow";

// Builds the panel (hidden) under the canvas; its rows come from the row template at UIReset.
PanelRanking* BuildRankingPanel(Transform* canvas);
// Registers the row template.
void RegisterRankingRow();
