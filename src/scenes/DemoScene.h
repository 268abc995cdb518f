#pragma once
// A small showcase scene ("Demo"): sprites, text, a line and a particle burst.

// Registers the "Demo" scene.
void RegisterDemoScene();
