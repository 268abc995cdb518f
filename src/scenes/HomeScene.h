#pragma once
// "2_Home": the menu hub, with the title, the best score and the play button.

// Registers the "2_Home" scene.
void RegisterHomeScene();
