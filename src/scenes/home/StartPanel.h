#pragma once
// The start panel: the continue offer of a saved game.

class PanelStart;
class Transform;

// Builds the panel (hidden) under the canvas.
PanelStart* BuildStartPanel(Transform* canvas);
