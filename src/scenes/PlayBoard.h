#pragma once
// The board of the play scene: the field controller with its row and slot anchors and block
// pictures, the play pools with their templates, the rocket's launch columns, and the rocket's
// button and area panel on the HUD.

class Scene;
class Template;
class Transform;

// Builds CtrBlock (row and slot anchors, block pictures) and CtrPool (with a PoolManager) under fieldRoot.
void BuildPlayBoard(Scene& scene, Transform* fieldRoot);
// Builds the rocket button (charge ring, icon, cancel button) and the area panel with its
// seven column targets and blinking arrows on the HUD canvas, plus the launch columns in the world.
void BuildRocketUi(Transform* hudCanvas);

// Templates of the board (a row, a numbered block, a +ball pickup, the effects, the rocket).
const Template& BlockGroupTemplate();
const Template& BlockDefaultTemplate();
const Template& BlockAddBallTemplate();
const Template& FxBlockHitTemplate();
const Template& FxBlockBoomTemplate();
const Template& FxBallGetTemplate();
const Template& RoketTemplate();
