#pragma once
// "Popup/Popup_InputName": the first-run nickname popup.

class GameObject;

// Fills the template's root: dim, window, the name field and the OK button.
void BuildNickNamePopup(GameObject& root);
