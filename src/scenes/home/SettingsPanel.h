#pragma once
// The slide-up settings panel of the home screen, its dim and the lock over the menu.

class CtrHome;
class Transform;

// Builds the lock screen, the dim and the panel (closed) under the canvas and wires them to the
// controller: volume bars, the haptic row (kept hidden), link buttons and the close button.
void BuildSettingsPanel(Transform* canvas, CtrHome* home);
