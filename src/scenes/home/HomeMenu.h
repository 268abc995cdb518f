#pragma once
// The home menu: logo, profile card, play button and the row of panel buttons.

class CtrHome;
class Transform;

// Builds the menu under the canvas and wires it to the controller (canvasGroupHome, the card
// labels, the slot buttons).
void BuildHomeMenu(Transform* canvas, CtrHome* home);
