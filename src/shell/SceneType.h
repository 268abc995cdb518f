#pragma once
// Kind of the active scene, as the app manager records it after a load.

#include <cstdint>

enum class SceneType : int32_t { None = 0, Home = 1, Play = 2, Result = 3 };
