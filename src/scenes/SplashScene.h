#pragma once
// "0_Splash": the studio logo fading in and out before the title.

// Registers the "0_Splash" scene.
void RegisterSplashScene();
