#pragma once
// The one table of ball skins, shared by the skin panel (rows and prices) and the play scene
// (the launcher's ball templates), so the launcher fires the skin that was chosen.

#include <vector>

#include "profile/BallSkinData.h"

// Every skin in display order; skin 0 is free and always owned.
const std::vector<BallSkinData>& BallSkinTable();
