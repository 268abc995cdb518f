#pragma once
// The engine's start options as this game wants them: its name, its tween pool and the
// catalogue the local service providers show. Callers add size, seed, data folder and backend.

#include "platform/engine/Engine.h"

// Start options with the game's settings filled in.
EngineOptions AppOptions();
