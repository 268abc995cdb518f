#pragma once
// "Popup/Popup_InputName": the first-run nickname popup.

class GameObject;
class PanelNickName;
class Transform;

// Fills the template's root: dim, window, the name field and the OK button.
void BuildNickNamePopup(GameObject& root);
// The rename form ("NickNameForm") for a screen's layout: the same field, OK and cancel.
PanelNickName* BuildNickNameForm(Transform* parent);
