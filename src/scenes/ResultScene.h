#pragma once
// "4_Result": the score card of a finished game, the level bar, the coins earned and the
// buttons back home or into a new game.

// Registers the "4_Result" scene.
void RegisterResultScene();
