#pragma once
// "Popup/Popup_Exit": the popup the back key opens on the home screen.

class GameObject;

// Fills the template's root: dim, card, quit and stay, the studio's other games.
void BuildExitPopup(GameObject& root);
