#pragma once
// A tap straight on the engine's input, for tests that run the engine without the game harness.

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/system/Input.h"

// Presses at a screen point (pixels, origin bottom-left), runs a 1/60 s frame, releases there
// and runs another.
inline void TapAt(Vector2 screenPoint) {
    Input::InjectPointerDown(screenPoint);
    Engine::Frame(1.0f / 60.0f);
    Input::InjectPointerUp(screenPoint);
    Engine::Frame(1.0f / 60.0f);
}
