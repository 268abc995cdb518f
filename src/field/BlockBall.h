#pragma once
// The +ball pickup of a row: a ball passing through collects it; it drops to the launcher's
// line and waits there until the turn ends.

#include "field/BlockBase.h"
#include "platform/core/Math.h"

class Collider2D;
class GameObject;
class ParticleSystem;
class Sprite;

class BlockBall : public BlockBase {
public:
    // Idle glow while the pickup waits to be collected.
    GameObject* fxLoop = nullptr;
    // Played when collected.
    ParticleSystem* fxGet = nullptr;
    // The trigger area balls pass through (the collider on the object when left null).
    Collider2D* trigger = nullptr;
    // The picture and idle glow of each palette: [0] default, [1] colour-safe.
    Sprite* sprites[2] = {nullptr, nullptr};
    Color glow[2] = {Color::white(), Color::white()};

    // Finds the trigger and keeps the picture's resting scale for the pulse.
    void Awake() override;
    // Stops the pulse of a pickup going back to its pool.
    void OnDisable() override;

    // Ready to be collected: trigger on, on its row's line, glowing and pulsing.
    void SetData(int health) override;
    // A pickup has no start pose of its own.
    void Reset() override;
    // The picture and glow of the palette in force.
    void ShowPalette() override;

    // A ball entering the trigger collects the pickup.
    void OnTriggerEnter2D(Collider2D* other) override;
    // Collects the pickup: leaves its row, drops to the launcher's line.
    void Collect();

private:
    // The picture breathes while the pickup waits (a yo-yo of its scale).
    void Pulse();
    Vector3 pictureScale_ = Vector3::one();
};
