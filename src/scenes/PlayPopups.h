#pragma once
// The two popups of the "3_Play" scene, built under the popup canvas: the continue offer after
// the first game over and the pause popup with its volume bars and music selector.

class PopupContinue;
class PopupPause;
class Transform;

// Builds the continue popup (hidden) under canvas and returns its component.
PopupContinue* BuildContinuePopup(Transform* canvas);
// Builds the pause popup (hidden) under canvas and returns its component.
PopupPause* BuildPausePopup(Transform* canvas);
