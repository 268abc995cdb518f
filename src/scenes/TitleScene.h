#pragma once
// "1_Title": the game's title with a spinner while the start-up finishes.

// Registers the "1_Title" scene.
void RegisterTitleScene();
