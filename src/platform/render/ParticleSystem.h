#pragma once
// Simple CPU particles simulated in world space: a burst at the start of each cycle plus an
// optional steady rate, random speed, size and direction within a cone, gravity, and a
// colour blended from start to end over each particle's life. The buffer has a fixed
// capacity allocated once, so playing never allocates.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

class Sprite;

class ParticleSystem : public Renderer {
public:
    // Allocates the default buffer of 100 particles.
    ParticleSystem();

    // Seconds of one cycle; with loop the cycle restarts (and bursts again).
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    // Particles emitted at the start of each cycle.
    int burstCount = 10;
    // Particles per second during a cycle (0: burst only).
    float rateOverTime = 0.0f;
    // Seconds each particle lives.
    float startLifetime = 0.6f;
    // Speed range in world units per second.
    float startSpeedMin = 1.0f;
    float startSpeedMax = 3.0f;
    // Size range (diameter) in world units.
    float startSizeMin = 0.1f;
    float startSizeMax = 0.2f;
    // Size at the end of life as a fraction of the start size.
    float endSizeScale = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0.0f);
    // Multiplies the world gravity (-9.81 on y).
    float gravityModifier = 0.0f;
    // Emission cone: directions within spreadAngle degrees either side of the object's up; 180 = all round.
    float spreadAngle = 180.0f;
    // Random start offset from the emitter, world units.
    float emitRadius = 0.0f;
    // Picture of each particle; null uses "soft_dot".
    Sprite* sprite = nullptr;
    // Uses unscaled time (effects over a paused game).
    bool useUnscaledTime = false;

    // Most particles alive at once; reallocates the buffer, so set it while building.
    void maxParticles(int capacity);
    int maxParticles() const { return static_cast<int>(particles_.size()); }

    // Seeds this effect's own random sequence (tests).
    void SetSeed(uint32_t seed) { rng_ = seed ? seed : 1u; }
    // Starts (or restarts) a cycle from the emitter's current position.
    void Play();
    // Multiplies the life of every particle a one-shot burst emits from now on (a player's
    // less-motion setting; 1 by default and after Engine::Init); looping effects keep theirs.
    static void BurstLifeScale(float scale);
    static float BurstLifeScale();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emitting, or not stopped and particles still alive.
    bool isPlaying() const { return !stopped_ && (emitting_ || alive_ > 0); }
    bool isEmitting() const { return emitting_; }
    // Live particles (alive or still emitting means the effect is busy).
    int particleCount() const { return alive_; }
    // Emits count particles now.
    void Emit(int count);
    // Advances the simulation by seconds (called every LateUpdate; tests may call it directly).
    void Simulate(float seconds);

    void Awake() override;
    // playOnAwake starts the effect at the first Start (so fields set right after creation
    // count) and again at each later activation.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Draw(DrawList& list, const CameraView& view) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 0.0f;
        float size = 0.0f;
    };

    std::vector<Particle> particles_;  // first alive_ entries are live
    int alive_ = 0;
    bool emitting_ = false;
    bool stopped_ = true;
    bool started_ = false;
    bool playedSinceEnable_ = false;
    uint32_t rng_ = 0x9E3779B9u;  // own sequence: effects must not shift the game's random draws
    float NextFloat();
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
};
