#pragma once
// The HUD of the "3_Play" scene: score, turn, ball count, return and pause buttons, combo
// pictures, the lucky and all-clear banners, the camera shake and the two play popups.

class Scene;

// Builds the HUD canvas and its controller (CtrUI) into the scene being built; adds TiltCamera
// to the scene's main camera.
void BuildPlayHud(Scene& scene);
