#pragma once
// "2_Home": the menu hub, with its panels, the settings, the nickname popup and the exit popup.

// Registers the "2_Home" scene and the "Popup/Popup_Exit", "Popup/Popup_InputName" and ranking
// row templates.
void RegisterHomeScene();
