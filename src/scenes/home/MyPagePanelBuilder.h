#pragma once
// The profile page of the home screen: statistics, the icon carousel and its buttons.

class PanelMyPage;
class PopupBuy;
class Transform;

// Builds the page (hidden) under the home canvas; purchases confirm through popupBuy.
PanelMyPage* BuildMyPagePanel(Transform* canvas, PopupBuy* popupBuy);
