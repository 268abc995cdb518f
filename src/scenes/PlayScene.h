#pragma once
// The "3_Play" scene: camera, field walls and boundary targets, launcher with its guide line,
// ball templates, aim input, the play controller, and the board and HUD built by their modules.

// Registers the "3_Play" scene builder.
void RegisterPlayScene();
