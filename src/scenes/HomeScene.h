#pragma once
// "2_Home": the menu hub, with the title, the best score and the play button, and the exit
// popup that the back key opens there.

// Registers the "2_Home" scene and the "Popup/Popup_Exit" template.
void RegisterHomeScene();
