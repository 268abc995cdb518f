#pragma once
// The leaderboard and achievements sheets of the home screen, on their own canvas over the
// home panels, handed to the game services.

class PanelLeaderboard;
class Scene;

// Builds both sheets and the object that hands them to the game services. Call before the home
// panels are built (the sheets take the back key first); the caller then hands the leaderboard
// the ranking panel it reads its local records and flags from.
PanelLeaderboard* BuildServiceScreens(Scene& scene);
