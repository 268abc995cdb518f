#pragma once
// The home screen's purchase confirmation ("PopupBuy"): a dim that takes every touch behind
// it, a card with the picture, the amount, OK and Cancel.

class PopupBuy;
class Scene;

// Builds the popup on its own canvas in the scene, closed.
PopupBuy* BuildPopupBuy(Scene& scene);
