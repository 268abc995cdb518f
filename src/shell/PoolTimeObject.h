#pragma once
// A copy and the delay after which its pool takes it back.

class GameObject;

struct PoolTimeObject {
    GameObject* instance = nullptr;
    // Seconds of game time.
    float time = 0.0f;
};
