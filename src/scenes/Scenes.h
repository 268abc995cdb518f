#pragma once
// Registers every scene builder and resource template of the game with the engine.

// Registers the scenes ("0_Splash" ... "4_Result") and the templates loaded by path.
void RegisterScenes();
