#pragma once
// The ball-skin panel ("PanelBallSkin"): a grid of the skins of the shared skin table.

class PanelBallSkin;
class PopupBuy;
class Transform;

// Builds the panel as a layer of the home canvas, closed; its purchases confirm on popupBuy.
PanelBallSkin* BuildBallSkinPanel(Transform* canvas, PopupBuy* popupBuy);
// Registers the row template "Panel/BallSkinSlot".
void RegisterBallSkinSlot();
