#pragma once
// The shop panel ("PanelShop"): free gems and free coins for a video, three coin packs for
// gems, six gem packs through the store.

class PanelShop;
class PopupBuy;
class Transform;

// Builds the panel as a layer of the home canvas, closed; its purchases confirm on popupBuy.
PanelShop* BuildShopPanel(Transform* canvas, PopupBuy* popupBuy);
