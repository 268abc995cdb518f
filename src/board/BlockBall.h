#pragma once
// The +ball pickup of a row: a ball passing through collects it; it drops to the launcher's
// line and waits there until the turn ends.

#include "board/BlockBase.h"

class Collider2D;
class GameObject;
class ParticleSystem;

class BlockBall : public BlockBase {
public:
    // Idle glow while the pickup waits to be collected.
    GameObject* fxLoop = nullptr;
    // Played when collected.
    ParticleSystem* fxGet = nullptr;
    // The trigger area balls pass through (the collider on the object when left null).
    Collider2D* trigger = nullptr;

    void Awake() override;

    void SetData(int health) override;
    void Reset() override;

    // A ball entering the trigger collects the pickup.
    void OnTriggerEnter2D(Collider2D* other) override;
    // Collects the pickup: leaves its row, drops to the launcher's line.
    void Collect();
};
